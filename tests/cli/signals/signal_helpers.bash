# Shared steps of the signal cases: they send a signal to kelvara-cli only once it is sure to be in the
# middle of its work, waiting in a pipe.

# Waits until a thread of process $1 sleeps in a pipe $2 (read: it has taken everything sent so far,
# and waits in the read or in the poll before it, which newer kernels show as do_sys_poll; write: the
# pipe is full). Gives up after 10 seconds.
wait_in_pipe() {
  local waits="pipe_$2\|pipe_wait"
  [ "$2" = read ] && waits="$waits\|poll_schedule_timeout\|do_sys_poll"
  for _ in $(seq 1000); do
    [ -e "/proc/$1" ] || return 0
    grep -qs "$waits" /proc/"$1"/task/*/wchan && return 0
    sleep 0.01
  done
  echo "process $1 never waited in a pipe $2" >&2
}

# Waits until no signal is pending for process $1: one of its threads has taken it, or it has ended.
wait_taken() {
  for _ in $(seq 1000); do
    [ -e "/proc/$1/status" ] || return 0
    grep -Eq "^ShdPnd:[[:space:]]*0+$" "/proc/$1/status" 2>/dev/null && return 0
    sleep 0.01
  done
}

# Lists which of the given files exist.
left() {
  local file
  for file in "$@"; do [ -e "$file" ] && echo "left: $file"; done
  return 0
}
