# --version prints the program's version on stdout.
"$CLI" --version
