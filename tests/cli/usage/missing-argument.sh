# union needs three paths.
"$CLI" union a b
