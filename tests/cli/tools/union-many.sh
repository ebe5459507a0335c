# union of more than two inputs in one pass: every k once, ascending, the header of the input with the
# largest (or smallest) p named by its number, and the same bytes as merging two at a time from the left.
printf '100:a\r\n1 5\r\n4 5\r\n9 5\r\n' >in1.txt
printf '300:c\r\n2 5\r\n4 5\r\n10 5\r\n' >in2.txt
printf '200:b\r\n3 5\r\n9 5\r\n11 5\r\n12 5\r\n' >in3.txt
printf '300:d\r\n1 5\r\n13 5' >in4.txt
"$CLI" union in1.txt in2.txt in3.txt in4.txt out.txt
cat out.txt
echo
"$CLI" union in1.txt in2.txt fold12.txt >/dev/null
"$CLI" union fold12.txt in3.txt fold123.txt >/dev/null
"$CLI" union fold123.txt in4.txt fold.txt >/dev/null
cmp out.txt fold.txt && echo "same as the left fold"
"$CLI" union in2.txt in1.txt in3.txt out2.txt --keep-smaller-p
echo "== input 3 missing, input 4 with another n"
"$CLI" union in1.txt in2.txt nothing.txt out3.txt
printf '5:e\r\n7 6\r\n' >in5.txt
"$CLI" union in1.txt in2.txt in3.txt in5.txt out4.txt
