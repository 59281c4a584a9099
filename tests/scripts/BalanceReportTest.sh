#!/bin/sh
# The balancing report on a small fixture: one autopilot report and one data folder give a page naming all five
# plots, each an embedded image; a data folder whose analytics line is not an event stops it with exit code 2.
set -u
script="$1"; fixtures="$2"; out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$script" "$fixtures/report.json" "$fixtures/run" -o "$out/report.html" || fail "the report exited with $?"
[ -s "$out/report.html" ] || fail "no page written"
for title in "Win rate and median length per level" "Attempts before a win" "Coins earned and spent per level" \
             "Frame rate per level" "Rewarded videos per placement"; do
    grep -q "<h2>$title</h2>" "$out/report.html" || fail "the page has no plot \"$title\""
done
[ "$(grep -c 'src="data:image/png;base64,' "$out/report.html")" -eq 5 ] || fail "not five embedded plots"
grep -q "<th>attempts</th><td>5</td>" "$out/report.html" || fail "the summary does not count the 5 attempts"
grep -q "<th>analytics level starts / finishes</th><td>3 / 3</td>" "$out/report.html" || fail "analytics counts"

"$script" "$fixtures/broken" -o "$out/broken.html" 2> "$out/err"
code=$?
[ "$code" -eq 2 ] || fail "a broken analytics line exits with $code, not 2"
grep -q "broken/analytics/AppMetrica.jsonl:1" "$out/err" || fail "the error does not name the file and line: $(cat "$out/err")"
[ ! -e "$out/broken.html" ] || fail "a page was written despite the error"
echo "balance-report fixture: ok"
