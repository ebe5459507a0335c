# An unknown command is a usage error.
"$CLI" merge a b c
