#!/usr/bin/env bash
# Two copies of the program on one data folder: the second ends at once with exit code 4 and
# touches nothing; the first, killed mid-run, leaves a whole record that the next start reads.
set -u
prog="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/data"
fail() {
  echo "FAIL: $*" >&2
  [ -n "${first:-}" ] && kill -KILL "$first" 2>/dev/null
  exit 1
}
listing() { ls -A "$out/data"; }

"$prog" --headless --data-dir "$out/data" --frames 1000000 --fixed-dt 0.016 >"$out/first.log" 2>&1 &
first=$!
for _ in $(seq 300); do
  [ -s "$out/data/PlayerData.txt" ] && break
  sleep 0.1
done
[ -s "$out/data/PlayerData.txt" ] || fail "the first copy saved no record"
sleep 0.2
cp "$out/data/PlayerData.txt" "$out/record.before"
listing >"$out/listing.before"

"$prog" --headless --data-dir "$out/data" --frames 30 >"$out/second.log" 2>&1
rc=$?
[ "$rc" -eq 4 ] || fail "the second copy exited with $rc, not 4"
grep -q "another copy of the program is running" "$out/second.log" || fail "the second copy did not say why"
cmp -s "$out/data/PlayerData.txt" "$out/record.before" || fail "the second copy changed the record"
listing | cmp -s - "$out/listing.before" || fail "the second copy changed the folder"

kill -KILL "$first"
wait "$first" 2>/dev/null
first=

"$prog" --headless --data-dir "$out/data" --frames 30 >"$out/third.log" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "the next start exited with $rc"
if ls "$out/data" | grep -q unreadable; then fail "the record was set aside after the kill"; fi
echo "ok"
