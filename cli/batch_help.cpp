// fenquar-batch's help: what it does, and the sections after the options.

#include "batch_help.h"

#include "phrased.h"
#include "words.h"

namespace {

// QT_TRANSLATE_NOOP only marks this English text for the catalogue under the context "batch";
// batchDescription translates it at run time. The text itself is the key the translation is found
// by, so any change to it leaves the existing translations unmatched.
constexpr const char* kDescription = QT_TRANSLATE_NOOP(
    "batch",
    "Corrects a measured curve: for every row of a CSV file, the correction factor X of\n"
    "the equal-fuel-quantity method (QC/T 524-1999) exactly as the Fenquar window shows it,\n"
    "and the corrected power and torque.");

// The help after the options, a section at a time so that a change to one
// leaves the translations of the others standing.
constexpr const char* kFooter[] = {
    QT_TRANSLATE_NOOP("batch",
                      R"footer(Columns are found by their names in the header line, in any order:
  engine          gasoline or diesel (also 汽油机, 柴油机)
  t P Pw r Vh     intake temperature (°C), site pressure (kPa), water-vapour partial
                  pressure (kPa), boost ratio (1 without charging), displacement (L);
                  each may be given once as an option instead of a column; a column,
                  when the file has one, wins over the option
  n Gf            speed (r/min) and fuel consumption (kg/h) of the point
  Pe Me           optional: measured effective power (kW) and torque (N·m); with n,
                  either gives the other: Pe = π·Me·n/30000
  td tw phi       optional psychrometer readings (°C, °C, %): where Pw is empty or has
                  no column, Pw comes from them, rounded to two decimals as closing the
                  window's helper does: by the psychrometer formula
                  es(tw) − 6.62·10⁻⁴·P·(td − tw) with the row's P (phi only checks it),
                  or phi/100·es(td) from td and phi alone; --pw-rule window takes the
                  window's helper instead, which multiplies by phi once more
  be              optional specific fuel consumption (g/(kW·h)): kept, and checked
                  against 1000·Gf/Pe
  u_t ... u_Me    optional standard uncertainties of t, P, Pw, r, Vh, n, Gf, Pe, Me
                  in their units (see Uncertainty below)
A gasoline run (--engine gasoline, no engine column) needs only t, P and Pw (or
td, tw, phi): n, Gf, r and Vh are read and judged when they are there.
Every other column is kept, whatever its name, in its place; the results follow.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Names as people write them are found too: with a unit in brackets, in parentheses
or after a slash (Pe [kW], n (r/min), t/°C; the unit must be the quantity's own,
nothing is converted), longer names in any case (ENGINE, vh, GF), the window's
Chinese captions with or without symbol and colon (进气温度 t：, 发动机转速 n,
耗油量 Gf) and the Chinese names bench software and spreadsheets write (进气温度,
环境温度, 气温, 大气压, 大气压力, 环境压力, 水蒸气分压, 增压比, 排量, 转速, 发动机转速,
耗油量, 油耗, 油耗量, 燃油消耗量, 燃油流量, 功率, 有效功率, 输出功率, 扭矩, 转矩,
输出扭矩, 干球温度, 湿球温度, 湿度, 相对湿度, 机型). A single letter keeps its case:
T, p, R, N are not t, P, r, n, and the run stops rather than skip them; --column t=T
takes such a column, --ignore T passes it through. The run stops too at a column
that is not taken but has a quantity's word in it (温度, 压力, 气压, 湿度, 功率, 扭矩,
转速, 油耗, 燃油) while an option or another column gives that quantity: --column
takes it instead, --ignore passes it through. A specific consumption (燃油消耗率,
油耗率, 比油耗, g/(kW·h)) is be; exhaust, oil and coolant readings are passed through.)footer"),
    QT_TRANSLATE_NOOP("batch", R"footer(Detected, and how to choose instead:
  encoding        a byte-order mark, else UTF-8 when the whole file is valid UTF-8,
                  else GB18030 (a spreadsheet's CSV on Chinese Windows); UTF-16 LE/BE
                  with a mark ("Unicode text"). Standard input from a pipe is read to
                  its end first and judged whole, as a file is. --encoding,
                  --output-encoding
  line ends       LF, CRLF or CR alone, as the file has them
  separator       comma, semicolon or tab, from the header line. --delimiter
  decimal mark    "." beside commas; beside a semicolon or tab a comma when the first
                  row's numbers use one. --decimal
  header          the first line, within the first 50, that names the columns; the
                  lines before it (a title, a date, # comments) are copied unchanged
  units line      a line right below the header whose fields are units or empty
                  (r/min, kg/h, kW ...): each unit is checked as one in the name is,
                  another unit stops the run; the line is copied
  workbook        an .xlsx file (known by its content, whatever its name): the first
                  sheet or --sheet NAME, each cell as the spreadsheet shows it
                  (formulas by their last computed value, dates as yyyy-mm-dd)
The output is written in the input's encoding, separator, decimal mark and line
ends; a byte-order mark only as the output encoding's own: UTF-16 always has one,
UTF-8 when the input had one or --output-encoding UTF-8-BOM asks, GB18030 never.
-o FILE.xlsx writes a workbook with the figures as numbers in their cells. One
line on standard error says what was found and where each quantity comes from.
Rows of separators only are copied; short rows have empty fields at their end;
the fields of a long row beyond the header's are kept after the results (the row
fails). A row whose first field is a summary word (平均, 平均值, 合计, 总计, 最大,
最大值, 最小, 最小值, Average, Mean, Total, Sum, Max, Min) is copied without figures,
not counted, and named on standard error. A run on its own output (one that ends
in the result columns, in their order) replaces them; an X, error or other result
column of another program is kept, and the run's is written beside it as
fenquar_X, fenquar_error ..., which standard error says. A file without data rows
below its header is refused.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Example, a spreadsheet's export (GB18030, semicolons, decimal commas, a title line):
  fenquar-batch --engine diesel --Vh 6.5 --r 1 bench.csv -o bench.corrected.csv)footer"),
    QT_TRANSLATE_NOOP("batch", R"footer(Each row is written back with, after its own columns:
  X               the text the window shows for the same inputs, to the digit
  Pw_used         Pw as computed from td, tw, phi, where it was
  ps_used         the dry-air pressure P - Pw_used the correction took, where it was
  Pe Me           the one computed from the other and n, where the input lacks it
  Peo Meo         X·Pe and X·Me when the input has Pe and Me: the single-precision X
                  times the value as read, in extended precision, to 15 digits
  be beo          specific fuel consumption 1000·Gf/Pe and 1000·Gf/Peo, g/(kW·h)
  fm regime       diesel engine factor and its rule: fixed-low, linear or fixed-high
  advice          what is out of range: t outside 10 to 40 °C, dry-air pressure
                  ps = P - Pw outside 80 to 110 kPa, X outside 0.9 to 1.1; "r below 1"
                  for a gasoline engine; and what no bench measures, most often a
                  slipped unit: Gf ≤ 0, n ≤ 0, Vh outside 0.05 to 100 L, Pw < 0,
                  Pw ≥ P, P outside 50 to 120 kPa, t outside −40 to 60 °C, a charged
                  diesel's qc outside 5 to 200 mg per cycle and litre, tw above td,
                  phi outside 0 to 100 %; Pe and π·Me·n/30000, or be and 1000·Gf/Pe,
                  more than 2 % apart; phi more than 10 points from the psychrometer's.
                  The figures are still written where the
                  window would show them, and the row does not count as failed
  u_X U_X         given any uncertainty (below): the standard and the expanded
                  uncertainty of X; U_Peo, U_Meo and U_beo after Peo, Meo and beo
  error           why the row has no figures, naming every quantity whose text
                  failed ("Gf: '' is not a valid floating point value."), the
                  window's error message with its cause where the window gives
                  none ("P: Pw ≥ P, so P − Pw ≤ 0 (Invalid floating point
                  operation.)"), or "非增压柴油机r=1；增压柴油机r>1" for a diesel row
                  whose r is below 1; a bad Pe or Me costs only Peo or Meo (and
                  U_Peo or U_Meo), a bad u only the uncertainty figures it enters)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Uncertainty: --u-t, --u-P, --u-Pw, --u-r, --u-Vh, --u-n, --u-Gf, --u-Pe, --u-Me (or
columns u_t, u_P, ...; a column wins, and an empty cell of it is exact) give standard
uncertainties in each quantity's own unit; zero or absent means exact, a negative
value is an error. Given any, the output adds u_X (standard uncertainty of X), U_X
(expanded, k = 2) and, when the input has Pe and Me, U_Peo and U_Meo, written with
two significant digits; U_X = 0.0064 beside X = 1.01955640 means X lies within
1.01955640 ± 0.0064 with about 95 % confidence, counting only the stated
uncertainties. They come from a first-order propagation (GUM): each input's
uncertainty times the derivative of the correction formulas at the row's values, the
inputs taken as uncorrelated. Where Pw comes from td, tw and phi, only the u(Pw)
given enters; where r = 1 selects the formula without charging, u(r) does not.
Left out: correlations between inputs (P and Pw read from one instrument, for
instance), the error of the correction method itself, and what a first-order
estimate misses where a diesel row's qc lies near 40 or 65, where the engine factor
changes rule (the advice then says "qc near 40 or 65: u_X first-order only").
A column U_t (an expanded uncertainty) is refused rather than taken for u_t.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Comparing runs: --compare BASE OTHER ... corrects each file exactly as a single
run with the options given (each with its own key: value lines and columns) and
writes one table to -o (CSV, or a workbook for a name ending in .xlsx): n, then for
Peo, Meo and beo the base's figure and each other run's with its difference to the
base (dPeo[NAME]), the difference in percent of the base's (dPeo%[NAME]), two
decimals each, and with uncertainties the difference's expanded uncertainty
sqrt(U_base² + U_other²) (U_dPeo[NAME]); last, interpolated[NAME] is * where that
run's figures were interpolated. The rows are the base's speeds; a run with the
same speed is compared there, otherwise linearly between its two neighbouring
speeds, never beyond its lowest or highest. A speed given twice in one run is
compared by its later point. A run none of whose speeds reaches the base's is named
on standard error and left out (exit status 1). A file's own options follow its
name as ::OPTION=VALUE, without the dashes:
  fenquar-batch --compare before.csv after.csv::t=38::Vh=2.0 --engine diesel -o cmp.csv
The table follows the base's separator, decimal mark and line ends, in UTF-8.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(-o FILE replaces a regular file only when the run has finished (through a temporary
beside it, flushed to disk; its mode is kept, a symbolic link stays a link); a device,
FIFO or terminal is written directly. A file you may not write, or the input itself,
is refused. The report's files are outputs too: a report that is the input, the -o
file or one of its own pages is refused; they and the -o file take their names
together at the end, and the pages of an earlier, longer report are removed.
Interrupted, the run leaves the earlier output and report as they were.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Language: --language zh or en; by default Chinese on a zh_* locale (LC_ALL,
LC_MESSAGES, LANG), English otherwise. It is that of this help, of every message,
of the advice and regime texts in the output; the report has its own,
--report-language. The column names and the window's own messages stay as they are.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Exit status: 0 every row corrected; 1 some rows failed (see their error column; the
count is on standard error); 2 bad options, unreadable input or missing columns, and
then no output file is written or replaced.)footer"),
};

} // namespace

// Translated on every call, so the description follows the language words was set to before the
// help is put together.
std::string cli::batchDescription() {
    return words::translate("batch", kDescription);
}

std::string cli::batchFooter() {
    // Each of the nine sections is translated on its own. A change to one section therefore costs
    // only that section's translation.
    std::string footer;
    // Each section is framed by newlines. Two sections A and B give "\nA\n\nB\n": a blank line
    // between sections, and a line break before the first that sets the footer off from the
    // options above it.
    for (const char* section : kFooter)
        footer += "\n" + words::translate("batch", section) + "\n";
    // Drops the final newline of the last section, leaving "\nA\n\nB"; kFooter has nine entries,
    // so there is always one to drop.
    footer.pop_back();
    // The text is passed whole to CLI11's footer by describe in batch_options.cpp.
    return footer;
}
