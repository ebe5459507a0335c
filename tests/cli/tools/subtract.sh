# subtract: the k lines of input 1 whose normalised k input 2 lacks, in input 1's order, under input 1's
# header; both inputs must ascend.
printf '100:a\r\n1 5\r\n2 5\r\n3 5\r\n2 6\r\n5 5\r\n9 5\r\n' >in1.txt
printf '900:b\r\n2 5\r\n3 5\r\n9 5\r\n20 5\r\n' >in2.txt
"$CLI" subtract in1.txt in2.txt out.txt
cat out.txt
"$CLI" subtract in1.txt in1.txt self.txt
cat self.txt
echo "== input 2 out of order"
printf '900:b\r\n7 5\r\n3 5\r\n' >down.txt
"$CLI" subtract in1.txt down.txt out2.txt
echo "exit $?"
