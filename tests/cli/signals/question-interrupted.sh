# Ctrl-C while the overwrite question waits for its answer on a terminal ends the command there:
# nothing is written, the existing output stays as it was, and the exit status is 130.
printf '5:head\n1 20\n' >in.txt
echo keep >out.bin
python3 - "$CLI" <<'PY'
import os, signal, subprocess, sys, time
master, terminal = os.openpty()
with open("log.txt", "w") as log, open("err.txt", "w") as err:
    cli = subprocess.Popen([sys.argv[1], "compress", "in.txt", "out.bin"], stdin=terminal, stdout=log, stderr=err)
for _ in range(1000):
    with open("err.txt") as err:
        if "[y/N]" in err.read():
            break
    time.sleep(0.01)
cli.send_signal(signal.SIGINT)
try:
    print("exit", cli.wait(timeout=10))
except subprocess.TimeoutExpired:
    print("still asking after Ctrl-C")
    os.write(master, b"n\n")
    print("exit", cli.wait())
PY
cat log.txt err.txt
cat out.bin
