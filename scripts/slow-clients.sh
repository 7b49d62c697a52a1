#!/usr/bin/env bash
# Our update server under slow clients: CLIENTS connections (default 300) each send the
# start of a request one header byte every 2 s and never finish it, while a normal client
# asks for the newest-result page twice a second for SECONDS (default 30). Prints the
# slowest and the median answer time of the normal client and how many slow connections
# the server cut off. Needs a build (bash scripts/build.sh).
#   bash scripts/slow-clients.sh [CLIENTS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
CLIENTS="${1:-300}"
SECONDS_RUN="${2:-30}"
SERVER=build/tools/orvek-update-server
[ -x "$SERVER" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }
ulimit -n 4096 2>/dev/null || true
exec python3 - "$SERVER" "$CLIENTS" "$SECONDS_RUN" <<'EOF'
import re, socket, statistics, subprocess, sys, time

server, clients, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
proc = subprocess.Popen([server, "--data", "data/draws.csv", "--port", "0"],
                        stdout=subprocess.PIPE, text=True)
try:
    port = None
    while port is None:
        line = proc.stdout.readline()
        if not line:
            sys.exit("the server did not start")
        m = re.search(r"on http://127\.0\.0\.1:(\d+)", line)
        if m:
            port = int(m.group(1))

    header = b"GET /Orvek/Update/last.htm HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "
    slow = []
    for _ in range(clients):
        s = socket.create_connection(("127.0.0.1", port))
        s.setblocking(False)
        slow.append([s, 0, False])

    def fetch():
        start = time.monotonic()
        with socket.create_connection(("127.0.0.1", port), timeout=20) as s:
            s.sendall(b"GET /Orvek/Update/last.htm HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        ok = data.startswith(b"HTTP/1.1 200")
        return time.monotonic() - start, ok

    times, failures, cut = [], 0, 0
    end = time.monotonic() + seconds
    next_byte = time.monotonic()
    while time.monotonic() < end:
        if time.monotonic() >= next_byte:
            for entry in slow:
                s, sent, closed = entry
                if closed:
                    continue
                try:
                    if s.recv(256) == b"":
                        raise ConnectionError
                except BlockingIOError:
                    pass
                except OSError:
                    entry[2] = True
                    cut += 1
                    continue
                byte = header[sent:sent + 1] or b"a"
                try:
                    s.send(byte)
                    entry[1] = sent + 1
                except OSError:
                    entry[2] = True
                    cut += 1
            next_byte += 2.0
        took, ok = fetch()
        times.append(took)
        failures += 0 if ok else 1
        time.sleep(0.5)
    print(f"slow clients: {clients}, run: {seconds:.0f} s, normal requests: {len(times)}, failed: {failures}")
    print(f"answer time: slowest {max(times) * 1000:.1f} ms, median {statistics.median(times) * 1000:.1f} ms")
    print(f"slow connections cut off by the server: {cut} of {clients}")
    sys.exit(1 if failures or max(times) > 1.0 else 0)
finally:
    proc.terminate()
    proc.wait()
EOF
