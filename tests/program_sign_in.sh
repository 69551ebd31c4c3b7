#!/usr/bin/env bash
# The program against the reference server over loopback: the sign-in step creates the account,
# reaches game server s2 and uploads the record; a second device (another data folder, the same SDK
# account: its id and its secret) signs in and finds the copy, uploading nothing; a device with the
# id alone does not. The server keeps UTC while the players sit in zones whose offset today is not
# their offset of 1970: a request's time must not depend on it.
set -u
prog="$1"
server="$2"
out="$3"
rm -rf "$out"
mkdir -p "$out"
fail() {
  echo "FAIL: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
base="http://127.0.0.1:$port"
# A key for this test only; real deployments write their own (server/run).
cat >"$out/server.json" <<JSON
{"key": "test-only-key-0123456", "timeOffset": 2048, "loginCheck": "checkword",
 "urls": {"main": "$base/account/", "online": "$base/api/", "order": "$base/order/",
          "server": "$base/game/s1/", "static": "$base/static/", "chatroom": ""},
 "server": {"listeners": [{"host": "127.0.0.1", "port": $port}], "passwordIterations": 1000}}
JSON
TZ=UTC "$server" --config "$out/server.json" >"$out/server.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q "listening" "$out/server.log" && break
  sleep 0.1
done
grep -q "listening" "$out/server.log" || fail "the server did not start: $(cat "$out/server.log")"

for zone in Europe/London Australia/Sydney; do
  [ -e "/usr/share/zoneinfo/$zone" ] || fail "no zone data for $zone (tzdata)"
done
printf 'wait 2\nsign-in\nwait 5\nquit\n' >"$out/sign-in.txt"
run() {
  TZ="$zone" "$prog" --headless --data-dir "$out/$1" --server-config "$out/server.json" --fixed-dt 0.0333 \
    --script "$out/sign-in.txt" >"$out/$1.log" 2>&1 || fail "$1: the program failed: $(tail -5 "$out/$1.log")"
}
for zone in UTC Europe/London Australia/Sydney; do
  d1="$(echo "$zone" | tr / -)-device1"
  d2="$(echo "$zone" | tr / -)-device2"
  mkdir -p "$out/$d1" "$out/$d2"
  run "$d1"
  grep -q "Sucessfully Logined" "$out/$d1.log" ||
    fail "$d1 did not sign in: $(grep -v '^\[Log\]' "$out/$d1.log" | tail -5)"
  grep -q '"LoginTime"' "$out/$d1/sdk-calls.jsonl" || fail "$d1 sent no LoginTime event"

  # The same SDK account: its id and its secret.
  cp "$out/$d1/sdk-adid.txt" "$out/$d1/sdk-secret.txt" "$out/$d2/"
  run "$d2"
  grep -q "Sucessfully Logined" "$out/$d2.log" || fail "$d2 did not sign in"
  grep -q "the server holds a copy of the record (save 1)" "$out/$d2.log" ||
    fail "$d2 did not find the first device's copy: $(grep -v '^\[Log\]' "$out/$d2.log" | tail -5)"
  grep -q '"LoginTime"' "$out/$d2/sdk-calls.jsonl" && fail "$d2 uploaded its own record over the copy"
done

# Someone who knows the account's name (its id) but not its secret gets nowhere near the copy.
mkdir -p "$out/intruder"
cp "$out/UTC-device1/sdk-adid.txt" "$out/intruder/"
zone=UTC run intruder
grep -q "Sucessfully Logined" "$out/intruder.log" && fail "a device without the account's secret signed in"
grep -q "the server holds a copy of the record" "$out/intruder.log" && fail "a device without the secret found the copy"
kill "$pid"
wait "$pid" 2>/dev/null
echo "signed in, uploaded, found by a second device, in UTC, Europe/London and Australia/Sydney; refused without the secret"
