#!/usr/bin/env bash
# fenquar-batch.exe under Wine as a Windows user runs it: the shipped examples
# give the very bytes of the Linux output through a file, standard output and
# standard input; Chinese file names work; an existing output is replaced; a
# run on its own input is refused, and only that one; two examples compared;
# .xls that LibreOffice and Gnumeric write give the figures of their CSV, also
# with the temporary folder under a Chinese name.
#   windows_program_test.sh PROGRAM.exe EXAMPLES_DIR WINE_RUN WORK_DIR report|no-report
set -uo pipefail
program="$1" examples="$2" wine="$3" work="$4" report="$5"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$program" fenquar-batch.exe
# the .xls reader it starts, found beside it as where it is installed
reader="$(dirname "$program")/fenquar-xls-cells.exe"
[ -f "$reader" ] && cp "$reader" fenquar-xls-cells.exe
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

# every shipped example: the GB18030 export, the Excel workbook and the .xls too
for ex in "$examples"/*.csv "$examples"/*.xlsx "$examples"/*.xls; do
    case "$ex" in *.corrected.csv) continue ;; esac
    name="$(basename "$ex")" base="${name%.*}"
    [ -f "$examples/$base.corrected.csv" ] || continue
    [ -f "$examples/$base.options" ] && read -ra exopts <"$examples/$base.options" || exopts=("${opts[@]}")
    cp "$ex" "ex-$name"
    batch "${exopts[@]}" "ex-$name" -o "ex-$base.out" 2>/dev/null
    cmp -s "ex-$base.out" "$examples/$base.corrected.csv"
    check "example $base"
done

# .xls as the spreadsheet programs write it, made here from the shipped CSV (on
# the Linux side: Debian's LibreOffice and Gnumeric), read with the figures of
# the CSV from X on; freexl reads our copy of it from the temporary folder,
# whose name a Chinese user's has in Chinese
figures() { cut -d, -f12- "$1"; }
if command -v soffice >/dev/null && command -v ssconvert >/dev/null; then
    mkdir -p office/home 临时 && cp in.csv office/curve.csv
    (cd office && HOME="$PWD/home" timeout 280 ssconvert curve.csv gnumeric.xls &&
        HOME="$PWD/home" timeout 280 soffice -env:UserInstallation="file://$PWD/profile" \
            --headless --convert-to xls curve.csv) >/dev/null 2>&1
    for book in gnumeric libreoffice; do
        [ "$book" = libreoffice ] && file=office/curve.xls || file=office/$book.xls
        batch "${opts[@]}" "$file" -o "$book.out" 2>/dev/null &&
            cmp -s <(figures "$book.out") <(figures "$expected")
        check ".xls written by $book: the CSV's figures"
    done
    # Excel 95's BIFF5, whose texts are in the CODEPAGE record's code page:
    # Windows-1252 for the "°C" here; one we do not convert (MacRoman) is refused
    printf 'n,Gf,Pe,r,t [\302\260C],P,Pw\n2200,25,100,1,35,97,2.5\n1000,13.6,75.4,1.04,26.8,99.62,1.62\n' \
        >office/degrees.csv
    (cd office && HOME="$PWD/home" timeout 280 ssconvert -T Gnumeric_Excel:excel_biff7 \
        degrees.csv biff5.xls) >/dev/null 2>&1
    batch "${opts[@]}" office/degrees.csv -o degrees.out 2>/dev/null &&
        batch "${opts[@]}" office/biff5.xls -o biff5.out 2>/dev/null && cmp -s degrees.out biff5.out
    check "BIFF5 .xls in Windows-1252: the CSV's output"
    perl -0777 -pe 's/\x42\x00\x02\x00\xE4\x04/\x42\x00\x02\x00\x10\x27/' office/biff5.xls >mac.xls
    batch "${opts[@]}" mac.xls -o mac.out 2>mac.err
    [ $? -eq 2 ] && grep -q "not a readable workbook: .xls: its texts are in code page 10000" \
        mac.err && [ ! -e mac.out ]
    check "BIFF5 .xls in a code page not converted: refused naming it"
    tmp='Z:'"$(pwd -P | tr / '\\')"'\临时'
    "$wine" cmd /c "set TMP=$tmp&& set TEMP=$tmp&& fenquar-batch.exe ${opts[*]} office\\gnumeric.xls -o chinese-temp.out" 2>/dev/null &&
        cmp -s chinese-temp.out gnumeric.out && [ -z "$(ls -A 临时)" ]
    check ".xls with a Chinese temporary folder, nothing left in it"
else
    echo "FAILED: .xls from LibreOffice and Gnumeric needs soffice and ssconvert (scripts/install-deps)"
    failures=$((failures + 1))
fi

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
