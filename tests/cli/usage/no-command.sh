# Without a command the tool explains itself on stderr and exits 2.
"$CLI"
