#!/usr/bin/env bash
# fenquar-batch.exe under Wine as a Windows user runs it: the shipped examples
# give the very bytes of the Linux output through a file, standard output and
# standard input; Chinese file names work; an existing output is replaced; a
# run on its own input is refused, and only that one; two examples compared.
#   windows_program_test.sh PROGRAM.exe EXAMPLES_DIR WINE_RUN WORK_DIR report|no-report
set -uo pipefail
program="$1" examples="$2" wine="$3" work="$4" report="$5"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$program" fenquar-batch.exe
failures=0
check() { # name, then the command's outcome already in $?
    local status=$?
    if [ "$status" -ne 0 ]; then echo "FAILED: $1"; failures=$((failures + 1)); else echo "ok: $1"; fi
}
batch() { "$wine" ./fenquar-batch.exe "$@"; }

opts=(--engine diesel --Vh 6.5)
cp "$examples/full-load-curve.csv" in.csv
expected="$examples/full-load-curve.corrected.csv"

batch "${opts[@]}" in.csv -o out.csv 2>err.txt && cmp -s out.csv "$expected"
check "file to file, byte for byte"
batch "${opts[@]}" in.csv >stdout.csv 2>/dev/null && cmp -s stdout.csv "$expected"
check "file to standard output, no CR added"
batch "${opts[@]}" <in.csv >stdin.csv 2>/dev/null && cmp -s stdin.csv "$expected"
check "standard input to standard output"

cp in.csv 曲线.csv
batch "${opts[@]}" 曲线.csv -o 结果.csv 2>/dev/null && cmp -s 结果.csv "$expected"
check "Chinese file names"

echo old >out.csv
batch "${opts[@]}" in.csv -o out.csv 2>/dev/null && cmp -s out.csv "$expected"
check "an existing output is replaced"
[ -z "$(ls -A | grep '^\.')" ]
check "no temporary left beside it"

cp in.csv self.csv
batch "${opts[@]}" self.csv -o self.csv 2>self.err
[ $? -eq 2 ] && grep -q "it is the input itself" self.err && cmp -s self.csv in.csv
check "a run on its own input is refused and leaves it as it was"

# every shipped example: the GB18030 export and the Excel workbook too
for ex in "$examples"/*.csv "$examples"/*.xlsx; do
    case "$ex" in *.corrected.csv) continue ;; esac
    name="$(basename "$ex")" base="${name%.*}"
    [ -f "$examples/$base.corrected.csv" ] || continue
    [ -f "$examples/$base.options" ] && read -ra exopts <"$examples/$base.options" || exopts=("${opts[@]}")
    cp "$ex" "ex-$name"
    batch "${exopts[@]}" "ex-$name" -o "ex-$base.out" 2>/dev/null
    cmp -s "ex-$base.out" "$examples/$base.corrected.csv"
    check "example $base"
done

# the shipped before-and-after comparison, the names taken from the files
mkdir -p runs && cp "$examples/full-load-curve.csv" "$examples/full-load-curve-after.csv" runs/
batch "${opts[@]}" --compare runs/full-load-curve.csv runs/full-load-curve-after.csv \
    -o compared.csv 2>/dev/null && cmp -s compared.csv "$examples/full-load-curve.compared.csv"
check "the comparison of two examples, byte for byte"

if [ "$report" = no-report ]; then
    batch "${opts[@]}" in.csv -o r.csv --report r.pdf 2>report.err
    [ $? -eq 2 ] && grep -q "without the report" report.err && [ ! -e r.csv ]
    check "--report refused plainly, before anything is written, by a build without it"
fi

exit $((failures > 0))
