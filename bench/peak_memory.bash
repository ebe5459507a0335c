# How the benchmark scripts measure a command's memory.

# command and its arguments: its peak resident memory in kB over one run, its output discarded; the
# status is the command's.
peak_memory_kb() {
  local file status=0
  file=$(mktemp)
  /usr/bin/time -f %M -o "$file" "$@" >/dev/null 2>&1 || status=$?
  tail -n 1 "$file"  # after a line "Command exited with non-zero status N"
  rm -f "$file"
  return "$status"
}
