#!/usr/bin/env bash
# Run inside namespaces of its own (unshare --mount --net --pid --fork): brings the loopback up,
# starts a unit's command line as the unit runs it (run_as_unit.py), asks it for the gallery
# page, a new player's id and the zoo list at the address its --listen names, and stops it with
# SIGTERM as systemd stops a service. Each body goes to OUT/<target, other characters as _>,
# a "status target content-type" line each to OUT/answers, the server's log to OUT/server.log.
# Usage: serve_unit.sh ROOT UNIT_PATH RUN_AS_UNIT OUT
set -euo pipefail
root=$1 unit=$2 launcher=$3 out=$4
listen=$(sed -n 's/^ExecStart=.*--listen \([^ ]*\).*/\1/p' "$root$unit")
[[ -n $listen ]] || { echo "serve_unit: $unit names no --listen address"; exit 1; }
ip link set lo up
/usr/bin/python3 "$launcher" "$root" "$unit" 2>"$out/server.log" &
server=$!
for ((i = 0; i < 300; i++)); do
  grep -q "listening on" "$out/server.log" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "listening on" "$out/server.log"; then
  echo "serve_unit: the server did not start listening:"
  cat "$out/server.log"
  exit 1
fi
: >"$out/answers"
for target in / "/cgi-bin/vnx-online.pl?task=2&playername=Pip" "/cgi-bin/vnx-online.pl?task=1"; do
  curl -sS --max-time 10 -o "$out/$(tr -c 'A-Za-z0-9\n' _ <<<"$target")" \
    -w "%{http_code} $target %{content_type}\n" "http://$listen$target" >>"$out/answers" || true
done
kill -TERM "$server"
status=0
wait "$server" || status=$?
cat "$out/server.log"
if ((status != 0)); then
  echo "serve_unit: the server ended with status $status on SIGTERM"
  exit 1
fi
