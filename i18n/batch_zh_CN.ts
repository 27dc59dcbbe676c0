<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>batch</name>
    <message>
        <source>Corrects a measured curve: for every row of a CSV file, the correction factor X of
the equal-fuel-quantity method (QC/T 524-1999) exactly as the Fenquar window shows it,
and the corrected power and torque.</source>
        <translation>校正实测曲线：对 CSV 文件的每一行，按等燃油量法（QC/T 524-1999）计算校正系数 X，
与 Fenquar 窗口显示的完全一致，并给出校正后的功率和扭矩。</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Positionals</source>
        <translation>位置参数</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>用法</translation>
    </message>
    <message>
        <source>REQUIRED</source>
        <translation>必需</translation>
    </message>
    <message>
        <source>Print this help message and exit</source>
        <translation>显示本帮助并退出</translation>
    </message>
    <message>
        <source>Display program version information and exit</source>
        <translation>显示程序版本并退出</translation>
    </message>
    <message>
        <source>%1 is not gasoline or diesel</source>
        <translation>%1 不是 gasoline 或 diesel</translation>
    </message>
    <message>
        <source>engine type for rows without an engine column</source>
        <translation>没有 engine 列时各行的发动机类型</translation>
    </message>
    <message>
        <source>standard uncertainty of %1</source>
        <translation>%1 的标准不确定度</translation>
    </message>
    <message>
        <source>Uncertainty options (see Uncertainty below)</source>
        <translation>不确定度选项（见下文“不确定度”）</translation>
    </message>
    <message>
        <source>%1 is not UTF-8, GB18030, UTF-16LE, UTF-16BE, Windows-1252 or ISO-8859-1</source>
        <translation>%1 不是 UTF-8、GB18030、UTF-16LE、UTF-16BE、Windows-1252 或 ISO-8859-1</translation>
    </message>
    <message>
        <source>the input's encoding: UTF-8, GB18030 (or GBK), UTF-16LE, UTF-16BE, Windows-1252, ISO-8859-1</source>
        <translation>输入文件的编码：UTF-8、GB18030（或 GBK）、UTF-16LE、UTF-16BE、Windows-1252、ISO-8859-1</translation>
    </message>
    <message>
        <source>%1 is not %2</source>
        <translation>%1 不是 %2</translation>
    </message>
    <message>
        <source>the separator: , ; or tab</source>
        <translation>分隔符：, ; 或 tab</translation>
    </message>
    <message>
        <source>, ; or tab</source>
        <translation>, ; 或 tab</translation>
    </message>
    <message>
        <source>the decimal mark of the numbers: . or ,</source>
        <translation>数字的小数点：. 或 ,</translation>
    </message>
    <message>
        <source>. or ,</source>
        <translation>. 或 ,</translation>
    </message>
    <message>
        <source>QUANTITY=HEADER: that column gives the quantity (%1); may be repeated</source>
        <translation>QUANTITY=HEADER：该列给出此量（%1）；可重复</translation>
    </message>
    <message>
        <source>pass the column HEADER through unread; may be repeated</source>
        <translation>原样保留列 HEADER，不读取；可重复</translation>
    </message>
    <message>
        <source>also write the run's report, A4: a .pdf file, or the pages as .svg or .png files (the first under FILE, the others numbered beside it)</source>
        <translation>同时写出本次运行的 A4 报告：.pdf 文件，或逐页的 .svg、.png 文件（第一页用 FILE 的名字，其余页编号放在旁边）</translation>
    </message>
    <message>
        <source>the language of the help, the messages and the advice: zh (Simplified Chinese) or en; by default that of the locale</source>
        <translation>帮助、消息和提示的语言：zh（简体中文）或 en；默认取自系统区域设置</translation>
    </message>
    <message>
        <source>--column %1: write QUANTITY=HEADER, as in --column t=T</source>
        <translation>--column %1：请写作 QUANTITY=HEADER，例如 --column t=T</translation>
    </message>
    <message>
        <source>the sheet %1 has no header naming the run&apos;s columns, the sheet %2 has: give --sheet %3 (the workbook&apos;s sheets: %4)</source>
        <translation>工作表 %1 没有列出本次运行各列的表头，工作表 %2 有：请给出 --sheet %3（工作簿的工作表：%4）</translation>
    </message>
    <message>
        <source>--sheet: the workbook has no sheet %1; it has %2</source>
        <translation>--sheet：工作簿中没有工作表 %1；它有 %2</translation>
    </message>
    <message>
        <source>cannot read %1: it is a folder</source>
        <translation>无法读取 %1：它是一个文件夹</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 rows, %2 failed</source>
        <translation>%1 行，%2 行失败</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>标准输入</translation>
    </message>
    <message>
        <source>Columns are found by their names in the header line, in any order:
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
Every other column is kept, whatever its name, in its place; the results follow.</source>
        <translation>按表头行中的列名查找各列，顺序不限：
  engine          gasoline 或 diesel（也可写 汽油机、柴油机）
  t P Pw r Vh     进气温度（°C）、现场大气压力（kPa）、水蒸气分压（kPa）、
                  增压比（非增压为 1）、排量（L）；每个量都可以用选项给出一次，
                  代替一列；文件中有该列时，以列为准
  n Gf            该工况点的转速（r/min）和耗油量（kg/h）
  Pe Me           可选：实测有效功率（kW）和扭矩（N·m）；有 n 时，由其一可算出
                  另一个：Pe = π·Me·n/30000
  td tw phi       可选的干湿球读数（°C、°C、%）：Pw 为空或没有 Pw 列时，由它们
                  算出 Pw，并像关闭窗口的辅助计算时一样取两位小数：按干湿球公式
                  es(tw) − 6.62·10⁻⁴·P·(td − tw)，P 为该行的大气压力（phi 只用于
                  核对）；只有 td 和 phi 时为 phi/100·es(td)；--pw-rule window 改用
                  窗口的辅助计算，它会再乘一次 phi
  be              可选：燃油消耗率（g/(kW·h)）：原样保留，并与 1000·Gf/Pe 核对
  u_t ... u_Me    可选：t、P、Pw、r、Vh、n、Gf、Pe、Me 的标准不确定度，
                  单位与各量相同（见下文“不确定度”）
汽油机的运行（--engine gasoline，且没有 engine 列）只需要 t、P 和 Pw（或 td、tw、
phi）：n、Gf、r 和 Vh 有则读取并检查。
其他各列，不论名称，都原样保留在原来的位置；结果列跟在后面。</translation>
    </message>
    <message>
        <source>Names as people write them are found too: with a unit in brackets, in parentheses
or after a slash (Pe [kW], n (r/min), t/°C; the unit must be the quantity's own,
or one that --unit converts), longer names in any case (ENGINE, vh, GF), the window's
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
油耗率, 比油耗, g/(kW·h)) is be; exhaust, oil and coolant readings are passed through.</source>
        <translation>常见的写法也能识别：单位写在方括号、圆括号中或斜杠之后（Pe [kW]、n (r/min)、
t/°C；单位必须是该量自己的单位，或 --unit 换算的单位），较长的名称不区分大小写（ENGINE、
vh、GF），窗口的中文标签带或不带符号和冒号（进气温度 t：、发动机转速 n、耗油量 Gf），
以及台架软件和电子表格常用的中文名称（进气温度、环境温度、气温、大气压、大气压力、
环境压力、水蒸气分压、增压比、排量、转速、发动机转速、耗油量、油耗、油耗量、
燃油消耗量、燃油流量、功率、有效功率、输出功率、扭矩、转矩、输出扭矩、干球温度、
湿球温度、湿度、相对湿度、机型）。单个字母区分大小写：T、p、R、N 不是 t、P、r、n，
程序会停止而不是跳过它们；--column t=T 采用这样的列，--ignore T 原样保留它。
若某列未被采用、但名称中含有某个量的词（温度、压力、气压、湿度、功率、扭矩、转速、
油耗、燃油），而该量已由选项或另一列给出，程序也会停止：用 --column 改用此列，
或用 --ignore 原样保留。燃油消耗率（名称为燃油消耗率、油耗率、比油耗，或单位为 g/(kW·h)）即 be；排气、机油、冷却液的读数原样保留。</translation>
    </message>
    <message>
        <source>Example, a spreadsheet's export (GB18030, semicolons, decimal commas, a title line):
  fenquar-batch --engine diesel --Vh 6.5 --r 1 bench.csv -o bench.corrected.csv</source>
        <translation>示例，电子表格导出的文件（GB18030、分号、小数逗号、一行标题）：
  fenquar-batch --engine diesel --Vh 6.5 --r 1 bench.csv -o bench.corrected.csv</translation>
    </message>
    <message>
        <source>Each row is written back with, after its own columns:
  X               the text the window shows for the same inputs, to the digit
  Pw_used         Pw as computed from td, tw, phi, where it was
  ps_used         the dry-air pressure P - Pw_used the correction took, where it was
  Pe Me           the one computed from the other and n, where the input lacks it
  Peo Meo         X·Pe and X·Me when the input has Pe and Me: the single-precision X
                  times the value as read, in extended precision, to 15 digits
  be beo          specific fuel consumption 1000·Gf/Pe and 1000·Gf/Peo, g/(kW·h)
  fm regime       diesel engine factor and its rule: fixed-low, linear or fixed-high
  advice          what is out of range: t outside 10 to 40 °C, dry-air pressure
                  ps = P - Pw outside 80 to 110 kPa, X outside 0.9 to 1.1; &quot;r below 1&quot;
                  for a gasoline engine; and what no bench measures, most often a
                  slipped unit: Gf ≤ 0, n ≤ 0, Vh outside 0.05 to 100 L, Pw &lt; 0,
                  Pw ≥ P, P outside 50 to 120 kPa, t outside −40 to 60 °C, a charged
                  diesel's qc outside 5 to 200 mg per cycle and litre, tw above td,
                  phi outside 0 to 100 %; Pe and π·Me·n/30000, or be and 1000·Gf/Pe,
                  more than 2 % apart; phi more than 10 points from the psychrometer's.
                  The figures are still written where the
                  window would show them, and the row does not count as failed
  u_X U_X         given any uncertainty (below): the standard and the expanded
                  uncertainty of X; U_Peo, U_Meo and U_beo after Peo, Meo and beo
  error           why the row has no figures, naming every quantity whose text
                  failed (&quot;Gf: '' is not a valid floating point value.&quot;), the
                  window's error message with its cause where the window gives
                  none (&quot;P: Pw ≥ P, so P − Pw ≤ 0 (Invalid floating point
                  operation.)&quot;), or &quot;非增压柴油机r=1；增压柴油机r&gt;1&quot; for a diesel row
                  whose r is below 1; a bad Pe or Me costs only Peo or Meo (and
                  U_Peo or U_Meo), a bad u only the uncertainty figures it enters</source>
        <translation>每一行写回时，在其自身各列之后加上：
  X               与窗口在相同输入下显示的文本逐位相同
  Pw_used         由 td、tw、phi 算出 Pw 之处，所用的 Pw
  ps_used         算出 Pw 之处，修正所用的干空气压力 P - Pw_used
  Pe Me           输入缺少其一时，由另一个和 n 算出的值
  Peo Meo         输入有 Pe 和 Me 时为 X·Pe 和 X·Me：单精度的 X 乘以读入的值，
                  以扩展精度计算，保留 15 位有效数字
  be beo          燃油消耗率 1000·Gf/Pe 和 1000·Gf/Peo，g/(kW·h)
  fm regime       柴油机的发动机系数及其规则：低端定值、线性或高端定值
  advice          超出范围的情况：t 不在 10 至 40 °C 之间，干空气压力
                  ps = P - Pw 不在 80 至 110 kPa 之间，X 不在 0.9 至 1.1 之间；
                  汽油机的“r 小于 1”；以及台架不可能测得的值，多半是单位弄错：
                  Gf ≤ 0、n ≤ 0、Vh 不在 0.05 至 100 L 之间、Pw &lt; 0、Pw ≥ P、
                  P 不在 50 至 120 kPa 之间、t 不在 −40 至 60 °C 之间、增压柴油机
                  的 qc 不在每循环每升 5 至 200 mg 之间、tw 高于 td、phi 不在
                  0 至 100 % 之间；Pe 与 π·Me·n/30000，或 be 与 1000·Gf/Pe 相差
                  超过 2 %；phi 与干湿球推算的值相差超过 10 个百分点。凡窗口会给出数值之处，数值照常写出，该行也不
                  算失败
  u_X U_X         给出任何不确定度时（见下文）：X 的标准不确定度和扩展不确定度；
                  U_Peo、U_Meo 和 U_beo 跟在 Peo、Meo 和 beo 之后
  error           该行没有数值的原因：列出每个文本无法读取的量
                  （"Gf: '' is not a valid floating point value."），窗口的错误
                  消息，窗口未说明原因时附上原因（"P: Pw ≥ P，因此 P − Pw ≤ 0
                  (Invalid floating point operation.)"），或者对 r 小于 1 的柴油机
                  行给出 "非增压柴油机r=1；增压柴油机r&gt;1"；Pe 或 Me 有误只影响 Peo
                  或 Meo（以及 U_Peo 或 U_Meo），某个 u 有误只影响它参与的不确定度</translation>
    </message>
    <message>
        <source>Uncertainty: --u-t, --u-P, --u-Pw, --u-r, --u-Vh, --u-n, --u-Gf, --u-Pe, --u-Me (or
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
changes rule (the advice then says &quot;qc near 40 or 65: u_X first-order only&quot;).
A column U_t (an expanded uncertainty) is refused rather than taken for u_t.</source>
        <translation>不确定度：--u-t、--u-P、--u-Pw、--u-r、--u-Vh、--u-n、--u-Gf、--u-Pe、--u-Me
（或 u_t、u_P ... 列；以列为准，列中的空单元格表示精确值）给出各量的标准不确定度，
单位与该量相同；零或未给出表示精确，负值是错误。给出任何一个时，输出增加 u_X
（X 的标准不确定度）、U_X（扩展不确定度，k = 2），输入有 Pe 和 Me 时还有 U_Peo 和
U_Meo，保留两位有效数字；X = 1.01955640 旁的 U_X = 0.0064 表示 X 以约 95 % 的
置信度位于 1.01955640 ± 0.0064 之内，只计入所给出的不确定度。它们来自一阶传播
（GUM）：各输入的不确定度乘以校正公式在该行数值处的导数，各输入视为不相关。Pw 由
td、tw 和 phi 算出时，只计入给出的 u(Pw)；r = 1 选用非增压公式时，不计入 u(r)。
未计入的有：输入之间的相关性（例如 P 和 Pw 由同一仪器读出）、校正方法本身的误差，
以及柴油机行的 qc 接近 40 或 65（发动机系数改变规则之处）时一阶估计遗漏的部分
（此时提示为“qc 接近 40 或 65：u_X 仅为一阶估计”）。U_t 列（扩展不确定度）会被
拒绝，而不会当作 u_t。</translation>
    </message>
    <message>
        <source>Exit status: 0 every row corrected; 1 some rows failed (see their error column; the
count is on standard error); 2 bad options, unreadable input or missing columns, and
then no output file is written or replaced.</source>
        <translation>退出状态：0 所有行都已校正；1 有些行失败（见其 error 列；数量显示在标准错误上）；
2 选项错误、输入无法读取或缺少列，此时不写入也不替换任何输出文件。</translation>
    </message>
    <message>
        <source>Detected, and how to choose instead:
  encoding        a byte-order mark, else UTF-8 when the whole file is valid UTF-8,
                  else GB18030 (a spreadsheet's CSV on Chinese Windows); UTF-16 LE/BE
                  with a mark (&quot;Unicode text&quot;). Standard input from a pipe is read to
                  its end first and judged whole, as a file is. --encoding,
                  --output-encoding
  line ends       LF, CRLF or CR alone, as the file has them
  separator       comma, semicolon or tab, from the header line. --delimiter
  decimal mark    &quot;.&quot; beside commas; beside a semicolon or tab a comma when the first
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
below its header is refused.</source>
        <translation>自动识别的内容，以及如何另行指定：
  编码            有字节顺序标记时按标记；否则整个文件是有效 UTF-8 时为 UTF-8，否则为
                  GB18030（中文 Windows 上电子表格导出的 CSV）；带标记的
                  UTF-16 LE/BE（“Unicode 文本”）。来自管道的标准输入先读到末尾，
                  与文件一样整体判断。--encoding、--output-encoding
  换行符          LF、CRLF 或单独的 CR，与文件相同
  分隔符          逗号、分号或制表符，由表头行判断。--delimiter
  小数点          逗号分隔时为 &quot;.&quot;；分号或制表符分隔时，若第一行数据的数字用逗号，
                  则为逗号。--decimal
  表头            前 50 行中第一行能给出各列名称的行；它之前的行（标题、日期、
                  # 注释）原样复制
  单位行          紧接表头之下、各字段为单位或为空的一行（r/min、kg/h、kW ...）：
                  每个单位与写在列名中的单位一样检查，单位不对时程序停止；该行原样复制
  工作簿          .xlsx 文件（按内容识别，不论文件名）：第一个工作表或 --sheet NAME，
                  每个单元格按电子表格显示的值读取（公式取最后计算的值，日期为 yyyy-mm-dd）
输出文件使用与输入相同的编码、分隔符、小数点和换行符；字节顺序标记只写输出编码自己的：
UTF-16 总是带标记，UTF-8 在输入有标记或 --output-encoding UTF-8-BOM 要求时带标记，
GB18030 从不带。-o FILE.xlsx 写出工作簿，数值写在单元格中。标准错误上的一行说明识别
到的内容以及每个量的来源。只有分隔符的行原样复制；较短的行在末尾补空字段；较长的行
超出表头的字段保留在结果之后（该行失败）。第一个字段为汇总词（平均、平均值、合计、
总计、最大、最大值、最小、最小值、Average、Mean、Total、Sum、Max、Min）的行原样复制，
不计算数值，不计入行数，并在标准错误上列出。对本程序自己的输出再次运行（文件以结果列
按原顺序结尾）时，替换这些结果列；其他程序的 X、error 等结果列保留不动，本次的结果写
在旁边，名为 fenquar_X、fenquar_error 等，并在标准错误上说明。表头之下没有数据行的
文件会被拒绝。</translation>
    </message>
    <message>
        <source>-o FILE replaces a regular file only when the run has finished (through a temporary
beside it, flushed to disk; its mode is kept, a symbolic link stays a link); a device,
FIFO or terminal is written directly. A file you may not write, or the input itself,
is refused. The report's files are outputs too: a report that is the input, the -o
file or one of its own pages is refused; they and the -o file take their names
together at the end, and the pages of an earlier, longer report are removed.
Interrupted, the run leaves the earlier output and report as they were.</source>
        <translation>-o FILE 只在运行结束后才替换普通文件（先写入旁边的临时文件并刷新到磁盘；保留其权限，
符号链接仍是链接）；设备、FIFO 或终端直接写入。无权写入的文件或输入文件本身会被拒绝。
报告的文件也是输出：报告是输入文件、-o 文件或报告自己的某一页时会被拒绝；报告与 -o
文件在运行结束时一起取得各自的名字，先前较长的报告多出的页会被删除。运行被中断时，
先前的输出和报告保持原样。</translation>
    </message>
    <message>
        <source>CSV file or .xlsx workbook to correct; - or nothing reads standard input</source>
        <translation>要校正的 CSV 文件或 .xlsx 工作簿；- 或省略时读标准输入</translation>
    </message>
    <message>
        <source>where to write the result; - is standard output; a name ending in .xlsx gets a workbook</source>
        <translation>结果写到哪里；- 为标准输出；以 .xlsx 结尾的名字写出工作簿</translation>
    </message>
    <message>
        <source>the output's, if not the input's; UTF-8-BOM is UTF-8 with the mark spreadsheets need to read it as such</source>
        <translation>输出文件的编码，若与输入不同；UTF-8-BOM 是带标记的 UTF-8，电子表格需要它才能按 UTF-8 读取</translation>
    </message>
    <message>
        <source>line %1: summary rows (平均, Total ...), copied without figures and not counted</source>
        <translation>第 %1 行：汇总行（平均、Total ...），原样复制，不计算数值，不计入行数</translation>
    </message>
    <message>
        <source>lines %1: summary rows (平均, Total ...), copied without figures and not counted</source>
        <translation>第 %1 行：汇总行（平均、Total ...），原样复制，不计算数值，不计入行数</translation>
    </message>
    <message>
        <source>%1 is not UTF-8, UTF-8-BOM, GB18030, UTF-16LE, UTF-16BE, Windows-1252 or ISO-8859-1</source>
        <translation>%1 不是 UTF-8、UTF-8-BOM、GB18030、UTF-16LE、UTF-16BE、Windows-1252 或 ISO-8859-1</translation>
    </message>
    <message>
        <source>the sheet of a workbook to read; the first if not given</source>
        <translation>要读取的工作簿工作表；未给出时为第一个</translation>
    </message>
    <message>
        <source>the line (a workbook's row) that names the columns; the lines above it are copied; else the first of the first 50 that names them</source>
        <translation>列名所在的行（工作簿中为行号）；其上各行原样复制；未给出时为前 50 行中第一个列出列名的行</translation>
    </message>
    <message>
        <source>Language: --language zh or en; by default Chinese on a zh_* locale (LC_ALL,
LC_MESSAGES, LANG), English otherwise. It is that of this help, of every message,
of the advice and regime texts in the output; the report has its own,
--report-language. The column names and the window's own messages stay as they are.</source>
        <translation>语言：--language zh 或 en；默认在 zh_* 区域设置（LC_ALL、LC_MESSAGES、LANG）下为
中文，否则为英文。它决定本帮助、所有消息以及输出中提示和规则文字的语言；报告有自己的
--report-language。列名和窗口自身的消息保持不变。</translation>
    </message>
    <message>
        <source>the report's language: zh (Simplified Chinese, the default) or en</source>
        <translation>报告的语言：zh（简体中文，默认）或 en</translation>
    </message>
    <message>
        <source>the report's title; else the input's title line</source>
        <translation>报告的标题；未给出时用输入文件的标题行</translation>
    </message>
    <message>
        <source>the engine model tested, for the report</source>
        <translation>受试发动机型号，写入报告</translation>
    </message>
    <message>
        <source>the engine's serial number, for the report</source>
        <translation>发动机编号，写入报告</translation>
    </message>
    <message>
        <source>the engine's maker, for the report</source>
        <translation>发动机制造商，写入报告</translation>
    </message>
    <message>
        <source>the fuel used, for the report</source>
        <translation>所用燃料，写入报告</translation>
    </message>
    <message>
        <source>the test bench, for the report</source>
        <translation>试验台，写入报告</translation>
    </message>
    <message>
        <source>the date of the test, for the report</source>
        <translation>试验日期，写入报告</translation>
    </message>
    <message>
        <source>who ran the test, for the report</source>
        <translation>试验员，写入报告</translation>
    </message>
    <message>
        <source>remarks printed in the report's header</source>
        <translation>备注，印在报告的表头中</translation>
    </message>
    <message>
        <source>above this many rows the report's table prints every k-th row (the chart draws them all); default 500</source>
        <translation>行数超过此值时，报告的表格每隔 k 行打印一行（曲线图仍画出全部行）；默认 500</translation>
    </message>
    <message>
        <source>the report's table also shows fm and its regime</source>
        <translation>报告的表格中也列出 fm 及其规则</translation>
    </message>
    <message>
        <source>the report's chart: file (each sweep a line of its own, the default) or n (one line sorted by speed)</source>
        <translation>报告的曲线图：file（每次扫描各成一条线，默认）或 n（按转速排序成一条线）</translation>
    </message>
    <message>
        <source>the resolution of a PNG report; default 150</source>
        <translation>PNG 报告的分辨率；默认 150</translation>
    </message>
    <message>
        <source>the threads that correct the rows; the output is the same for any number; default: the cores, at most 4</source>
        <translation>校正各行所用的线程数；输出与线程数无关；默认：处理器核数，至多 4</translation>
    </message>
    <message>
        <source>The following arguments were not expected: %1</source>
        <translation>多余的参数：%1</translation>
    </message>
    <message>
        <source>The following argument was not expected: %1</source>
        <translation>多余的参数：%1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>%1 does not take this value</source>
        <translation>%1 不接受这个值</translation>
    </message>
    <message>
        <source>the command line cannot be read: %1</source>
        <translation>无法读取命令行：%1</translation>
    </message>
    <message>
        <source>%1 is not a whole number from %2 to %3</source>
        <translation>%1 不是 %2 至 %3 之间的整数</translation>
    </message>
    <message>
        <source>%1 is not a whole number of %2 or more</source>
        <translation>%1 不是不小于 %2 的整数</translation>
    </message>
    <message>
        <source>zh or en</source>
        <translation>zh 或 en</translation>
    </message>
    <message>
        <source>file or n</source>
        <translation>file 或 n</translation>
    </message>
    <message>
        <source>Run with --help for more information.</source>
        <translation>用 --help 运行可查看更多说明。</translation>
    </message>
    <message>
        <source>the report must be a .pdf, .svg or .png file: %1</source>
        <translation>报告必须是 .pdf、.svg 或 .png 文件：%1</translation>
    </message>
    <message>
        <source>this build writes the report as .pdf or .png, not .svg: %1</source>
        <translation>此版本只能将报告写成 .pdf 或 .png，不能写成 .svg：%1</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: this fenquar-batch was built without the report</source>
        <translation>无法写入 %1：此 fenquar-batch 构建时未包含报告功能</translation>
    </message>
    <message>
        <source>cannot write %1: the report&apos;s library %2 is missing beside fenquar-batch</source>
        <translation>无法写入 %1：fenquar-batch 所在文件夹中缺少报告库 %2</translation>
    </message>
    <message>
        <source>cannot write %1: the report&apos;s library %2 cannot be loaded: %3</source>
        <translation>无法写入 %1：无法加载报告库 %2：%3</translation>
    </message>
    <message>
        <source>cannot write %1: the report&apos;s library %2 is not this fenquar-batch&apos;s</source>
        <translation>无法写入 %1：报告库 %2 与此 fenquar-batch 不是同一版本</translation>
    </message>
    <message>
        <source>cannot keep it in a temporary file: %1</source>
        <translation>无法将其暂存到临时文件：%1</translation>
    </message>
    <message>
        <source>cannot read the input</source>
        <translation>无法读取输入</translation>
    </message>
    <message>
        <source>Pw from td, tw, phi: psychrometer (the default: the psychrometer formula with each row's P) or window (the calculator window's helper, which multiplies by phi once more)</source>
        <translation>td、tw、phi 给出 Pw 的规则：psychrometer（默认：干湿球公式，用每行的 P）或 window（计算器窗口的辅助计算，会再乘一次 phi）</translation>
    </message>
    <message>
        <source>psychrometer or window</source>
        <translation>psychrometer 或 window</translation>
    </message>
    <message>
        <source>longer than 4 GiB, more than any measured curve: not read further</source>
        <translation>超过 4 GiB，比任何测得的曲线都长：不再继续读取</translation>
    </message>
    <message>
        <source>cannot read %1: it is a device, not a file, a pipe or a terminal</source>
        <translation>无法读取 %1：它是一个设备，不是文件、管道或终端</translation>
    </message>
    <message>
        <source>not enough memory for the run</source>
        <translation>内存不足，无法运行</translation>
    </message>
    <message>
        <source>the run failed: %1</source>
        <translation>运行失败：%1</translation>
    </message>
    <message>
        <source>%1: give each of a file's own options as ::OPTION=VALUE after its name, as in after.csv::t=38::Vh=2.0</source>
        <translation>%1：文件自己的选项以 ::选项=值 的形式写在文件名之后，例如 after.csv::t=38::Vh=2.0</translation>
    </message>
    <message>
        <source>--compare needs the base file and at least one other: --compare BASE OTHER ...</source>
        <translation>--compare 需要基准文件和至少一个其他文件：--compare 基准 其他 ...</translation>
    </message>
    <message>
        <source>--compare reads files; standard input cannot be one of them</source>
        <translation>--compare 读取文件；标准输入不能作为其中之一</translation>
    </message>
    <message>
        <source>compare runs side by side: the base file, then the others, each corrected as a single run; a file's own options follow its name as ::OPTION=VALUE (see Comparing runs below)</source>
        <translation>并列比较多次运行：先写基准文件，再写其他文件，每个文件都按单次运行校正；文件自己的选项以 ::选项=值 写在其名称之后（见下文“比较运行”）</translation>
    </message>
    <message>
        <source>with --compare, name every file after it: --compare BASE OTHER ...</source>
        <translation>使用 --compare 时，所有文件都写在它之后：--compare 基准 其他 ...</translation>
    </message>
    <message>
        <source>%1 has no speed within the base's: left out of the differences</source>
        <translation>%1 没有落在基准转速范围内的转速：不参与差值比较</translation>
    </message>
    <message>
        <source>%1: speeds given more than once (%2): the later point is compared</source>
        <translation>%1：转速重复出现（%2）：比较其中后一个点</translation>
    </message>
    <message>
        <source>no other run has a speed within the base's: nothing to compare</source>
        <translation>没有其他运行的转速落在基准的转速范围内：无可比较</translation>
    </message>
    <message>
        <source>%1 runs compared at %2 common speeds</source>
        <translation>%1 次运行在 %2 个共同转速下比较</translation>
    </message>
    <message>
        <source>Comparing runs: --compare BASE OTHER ... corrects each file exactly as a single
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
The table follows the base's separator, decimal mark and line ends, in UTF-8.</source>
        <translation>比较运行：--compare 基准 其他 ... 按给出的选项把每个文件完全当作单次运行来校正
（各文件自己的 键: 值 行和列照常起作用），并把一张表写到 -o（CSV；名称以 .xlsx
结尾时为工作簿）：n，然后对 Peo、Meo 和 beo 依次给出基准的数值，以及每个其他运行的
数值、与基准之差（dPeo[名称]）、差值占基准的百分数（dPeo%[名称]），均保留两位小数；
给出不确定度时还有差值的扩展不确定度 sqrt(U_基准² + U_其他²)（U_dPeo[名称]）；最后，
interpolated[名称] 在该运行的数值为插值所得时为 *。各行取基准的转速；转速相同的运行
在该转速比较，否则在其相邻两个转速之间线性插值，绝不超出其最低或最高转速外推。同一
运行中重复出现的转速按其后一个点比较。转速全都落在基准范围之外的运行在标准错误上
列出并不参与比较（退出状态 1）。文件自己的选项以 ::选项=值（不带短横线）写在文件名
之后：
  fenquar-batch --compare before.csv after.csv::t=38::Vh=2.0 --engine diesel -o cmp.csv
表格沿用基准文件的分隔符、小数点和行尾，编码为 UTF-8。</translation>
    </message>
    <message>
        <source>%1: %2 is not one of the options a file may have of its own (those of the conditions, uncertainties, columns and reading)</source>
        <translation>%1：%2 不是文件可以单独给出的选项（工况、不确定度、列和读取方面的选项）</translation>
    </message>
    <message>
        <source>with --compare: the report's chart has the measured curves beside the corrected ones</source>
        <translation>与 --compare 同用：报告的曲线图在校正曲线旁同时画出实测曲线</translation>
    </message>
    <message>
        <source>the column %1 is in %2, but %3 has no unit; nothing is converted: convert the column, or if its values are right after all; map it with --column %3=%1 or pass it through with --ignore %1</source>
        <translation>列 %1 的单位是 %2，但 %3 没有单位；程序不做换算：请换算该列，或者如果其数值确实无误，用 --column %3=%1 指定它，或用 --ignore %1 原样保留</translation>
    </message>
    <message>
        <source>the column %1 is in %2, which is how %3&apos;s unit %4 saved as Windows-1252 reads as GB18030: read the file as Windows-1252 (--encoding Windows-1252)</source>
        <translation>列 %1 的单位是 %2，这是 %3 的单位 %4 以 Windows-1252 保存后按 GB18030 读出的样子：请按 Windows-1252 读取该文件（--encoding Windows-1252）</translation>
    </message>
    <message>
        <source>the column %1 is in %2, but %3 is in %4; nothing is converted: convert the column, or if its values are right after all; map it with --column %3=%1 or pass it through with --ignore %1</source>
        <translation>列 %1 的单位是 %2，但 %3 的单位是 %4；程序不做换算：请换算该列，或者如果其数值确实无误，用 --column %3=%1 指定它，或用 --ignore %1 原样保留</translation>
    </message>
    <message>
        <source>the column %1 looks like an expanded uncertainty, but the run takes standard ones (%2 = U / k, half of U for k = 2); nothing is converted: convert the column, or pass it through with --ignore %1</source>
        <translation>列 %1 看起来是扩展不确定度，但程序使用标准不确定度（%2 = U / k，k = 2 时为 U 的一半）；程序不做换算：请换算该列，或用 --ignore %1 原样保留</translation>
    </message>
    <message>
        <source>the column %1 looks like %2 (%3) but is not taken, since a single letter keeps its case; map it with --column %2=%1 or pass it through with --ignore %1</source>
        <translation>列 %1 看起来是 %2（%3），但单个字母区分大小写，因此未被采用；用 --column %2=%1 指定它，或用 --ignore %1 原样保留</translation>
    </message>
    <message>
        <source>the columns %1 and %2 both give %3; pass one of them through with --ignore %1 or --ignore %2</source>
        <translation>列 %1 和列 %2 都给出 %3；请用 --ignore %1 或 --ignore %2 原样保留其中一列</translation>
    </message>
    <message>
        <source>the column %1 looks like %2 (%3), which the run takes from %4; take this column with --column %2=%1, or pass it through with --ignore %1</source>
        <translation>列 %1 看起来是 %2（%3），而程序的 %2 取自 %4；要改用此列，请用 --column %2=%1，或用 --ignore %1 原样保留</translation>
    </message>
    <message>
        <source>engine (or --engine)</source>
        <translation>engine（或 --engine）</translation>
    </message>
    <message>
        <source>t (or --t)</source>
        <translation>t（或 --t）</translation>
    </message>
    <message>
        <source>P (or --P)</source>
        <translation>P（或 --P）</translation>
    </message>
    <message>
        <source>Pw (or --Pw, or td, tw and phi)</source>
        <translation>Pw（或 --Pw，或 td、tw 和 phi）</translation>
    </message>
    <message>
        <source>Pw (or --Pw, or td with tw or phi)</source>
        <translation>Pw（或 --Pw，或 td 加 tw 或 phi）</translation>
    </message>
    <message>
        <source>r (or --r)</source>
        <translation>r（或 --r）</translation>
    </message>
    <message>
        <source>Vh (or --Vh)</source>
        <translation>Vh（或 --Vh）</translation>
    </message>
    <message>
        <source>%1: the header has no column %2</source>
        <translation>%1：表头中没有列 %2</translation>
    </message>
    <message>
        <source>--column: %1 is not one of %2</source>
        <translation>--column：%1 不是 %2 之一</translation>
    </message>
    <message>
        <source>line %1: not valid %2; its byte B0 is the ° of Windows-1252 and ISO-8859-1: read it as Windows-1252 (--encoding Windows-1252)</source>
        <translation>第 %1 行：不是有效的 %2；其中的字节 B0 是 Windows-1252 和 ISO-8859-1 的 °：请按 Windows-1252 读取（--encoding Windows-1252）</translation>
    </message>
    <message>
        <source>line %1: not valid %2 as --encoding asks; another --encoding may read it</source>
        <translation>第 %1 行：不是 --encoding 所指定的有效 %2；换一个 --encoding 也许能读取</translation>
    </message>
    <message>
        <source>line %1: not valid %2, though the text before it is: --encoding GB18030 reads it as GB18030, --encoding UTF-8 stops there</source>
        <translation>第 %1 行：不是有效的 %2，而此前的文本是：--encoding GB18030 按 GB18030 读取，--encoding UTF-8 在此停止</translation>
    </message>
    <message>
        <source>line %1: not valid %2 (--encoding chooses another)</source>
        <translation>第 %1 行：不是有效的 %2（可用 --encoding 另选编码）</translation>
    </message>
    <message>
        <source>missing columns: %1</source>
        <translation>缺少列：%1</translation>
    </message>
    <message>
        <source>QUANTITY=UNIT: the quantity&apos;s column is in UNIT and is converted by its exact factor (%1); may be repeated</source>
        <translation>QUANTITY=UNIT：该量的列以 UNIT 为单位，按其精确系数换算（%1）；可重复</translation>
    </message>
    <message>
        <source>%1 is not a unit converted exactly; these are: %2</source>
        <translation>%1 不是可精确换算的单位；可换算的有：%2</translation>
    </message>
    <message>
        <source>the column %1 is in %2, but %3 is in %4: convert it with --unit %3=%2 (%5), map it with --column %3=%1 if its values are in %4 after all, or pass it through with --ignore %1</source>
        <translation>列 %1 的单位是 %2，但 %3 的单位是 %4：用 --unit %3=%2 换算（%5），或者如果其数值确实以 %4 为单位，用 --column %3=%1 指定它，或用 --ignore %1 原样保留</translation>
    </message>
</context>
</TS>
