# set-p takes exactly three arguments; a misspelt option counts as one more.
"$CLI" set-p in out 5 --keep-smaler-p
