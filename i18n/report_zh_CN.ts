<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>report</name>
    <message>
        <source>Pe measured</source>
        <translation>Pe 实测</translation>
    </message>
    <message>
        <source>Peo corrected</source>
        <translation>Peo 校正</translation>
    </message>
    <message>
        <source>Me measured</source>
        <translation>Me 实测</translation>
    </message>
    <message>
        <source>Meo corrected</source>
        <translation>Meo 校正</translation>
    </message>
    <message>
        <source>±U (k = 2)</source>
        <translation>±U（k = 2）</translation>
    </message>
    <message>
        <source>power Pe, Peo / kW</source>
        <translation>功率 Pe、Peo / kW</translation>
    </message>
    <message>
        <source>torque Me, Meo / N·m</source>
        <translation>转矩 Me、Meo / N·m</translation>
    </message>
    <message>
        <source>factor X</source>
        <translation>校正系数 X</translation>
    </message>
    <message>
        <source>speed n / (r/min)</source>
        <translation>转速 n / (r/min)</translation>
    </message>
    <message>
        <source>row with advice</source>
        <translation>有提示的行</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between advice items</comment>
        <translation>；</translation>
    </message>
    <message>
        <source>diesel without charging: r = 1; charged: r &gt; 1</source>
        <translation>非增压柴油机 r = 1；增压柴油机 r &gt; 1</translation>
    </message>
    <message>
        <source>Invalid floating point operation.</source>
        <translation>无效的浮点运算。</translation>
    </message>
    <message>
        <source>Floating point division by zero.</source>
        <translation>浮点除数为零。</translation>
    </message>
    <message>
        <source>Floating point overflow.</source>
        <translation>浮点溢出。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value.</source>
        <translation>“%1”不是有效的浮点数值。</translation>
    </message>
    <message>
        <source>unknown engine &apos;%1&apos;</source>
        <translation>未知的发动机类型 &apos;%1&apos;（gasoline、diesel、汽油机或柴油机）</translation>
    </message>
    <message>
        <source>gasoline engine</source>
        <translation>汽油机</translation>
    </message>
    <message>
        <source>diesel engine</source>
        <translation>柴油机</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between names</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>Engine power correction report</source>
        <translation>发动机功率校正报告</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>标准输入</translation>
    </message>
    <message>
        <source>QC/T 524-1999, equal-fuel-quantity method</source>
        <translation>QC/T 524-1999，等燃油量法</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>%1 rows, %2 failed</source>
        <translation>%1 行，其中 %2 行未计算</translation>
    </message>
    <message>
        <source>Engine model</source>
        <translation>发动机型号</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Maker</source>
        <translation>制造商</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>燃料</translation>
    </message>
    <message>
        <source>Test bench</source>
        <translation>试验台</translation>
    </message>
    <message>
        <source>Test date</source>
        <translation>试验日期</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>试验员</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>发动机类型</translation>
    </message>
    <message>
        <source>Displacement Vh</source>
        <translation>排量 Vh</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>输入文件</translation>
    </message>
    <message>
        <source>Run at</source>
        <translation>运行时间</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>行数</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>QC/T 524-1999, equal-fuel-quantity method; reference conditions T0 = 298 K, ps0 = 99 kPa (dry air); Peo = X · Pe, Meo = X · Me.</source>
        <translation>QC/T 524-1999，等燃油量法；标准参考状态 T0 = 298 K，ps0 = 99 kPa（干空气压力）；Peo = X · Pe，Meo = X · Me。</translation>
    </message>
    <message>
        <source>Gasoline engine: X = (99 / ps)^1.2 · (T / 298)^0.6.</source>
        <translation>汽油机：X = (99 / ps)^1.2 · (T / 298)^0.6。</translation>
    </message>
    <message>
        <source>Diesel engine: X = fa^fm</source>
        <translation>柴油机：X = fa^fm</translation>
    </message>
    <message>
        <source>; naturally aspirated (r = 1): fa = (99 / ps) · (T / 298)^0.7</source>
        <translation>；非增压（r = 1）：fa = (99 / ps) · (T / 298)^0.7</translation>
    </message>
    <message>
        <source>; charged (r &gt; 1): fa = (99 / ps)^0.7 · (T / 298)^1.5</source>
        <translation>；增压（r &gt; 1）：fa = (99 / ps)^0.7 · (T / 298)^1.5</translation>
    </message>
    <message>
        <source>; fm = 0.036 · qc - 1.14 with qc = q / r, q = 33333 · Gf / (n · Vh); fm = 0.3 for qc below 40, 1.2 above 65.</source>
        <translation>；fm = 0.036 · qc - 1.14，其中 qc = q / r，q = 33333 · Gf / (n · Vh)；qc 小于 40 时 fm = 0.3，大于 65 时 fm = 1.2。</translation>
    </message>
    <message>
        <source>Method and reference conditions</source>
        <translation>方法与标准参考状态</translation>
    </message>
    <message>
        <source>at n = %1 r/min</source>
        <translation>（n = %1 r/min）</translation>
    </message>
    <message>
        <source>Maximum corrected power Peo</source>
        <translation>最大校正功率 Peo</translation>
    </message>
    <message>
        <source>measured Pe max. %1 kW %2</source>
        <translation>实测最大功率 Pe %1 kW %2</translation>
    </message>
    <message>
        <source>Maximum corrected torque Meo</source>
        <translation>最大校正转矩 Meo</translation>
    </message>
    <message>
        <source>measured Me max. %1 N·m %2</source>
        <translation>实测最大转矩 Me %1 N·m %2</translation>
    </message>
    <message>
        <source>Correction factor X over the curve</source>
        <translation>全曲线校正系数 X</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Intake conditions</source>
        <translation>进气状态</translation>
    </message>
    <message>
        <source>intake temperature t</source>
        <translation>进气温度 t</translation>
    </message>
    <message>
        <source>pressure P</source>
        <translation>大气压力 P</translation>
    </message>
    <message>
        <source>vapour pressure Pw</source>
        <translation>水蒸气分压 Pw</translation>
    </message>
    <message>
        <source>dry-air pressure ps = P - Pw</source>
        <translation>干空气压力 ps = P - Pw</translation>
    </message>
    <message>
        <source>boost ratio r</source>
        <translation>增压比 r</translation>
    </message>
    <message>
        <source>Corrected curve</source>
        <translation>校正曲线</translation>
    </message>
    <message>
        <source>Correction factor</source>
        <translation>校正系数</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>Note (continued)</source>
        <translation>注意（续）</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>These rows lie outside the ranges of the method (X outside 0.9 to 1.1, t outside 10 to 40 °C or ps outside 80 to 110 kPa): note their actual intake conditions on the test report and on the test curve.</source>
        <translation>下列各行超出适用范围（X 在 0.9 至 1.1 之外、t 在 10 至 40 °C 之外或 ps 在 80 至 110 kPa 之外）：应在试验报告和试验曲线上注明其实际进气状态。</translation>
    </message>
    <message>
        <source>line %1  n = %2 r/min:  t = %3 °C,  P = %4 kPa,  Pw = %5 kPa;  X = %6;  %7</source>
        <translation>第 %1 行  n = %2 r/min：t = %3 °C，P = %4 kPa，Pw = %5 kPa；X = %6；%7</translation>
    </message>
    <message>
        <source>Rows without figures</source>
        <translation>未计算的行</translation>
    </message>
    <message>
        <source>Rows without figures (continued)</source>
        <translation>未计算的行（续）</translation>
    </message>
    <message>
        <source>Tested by</source>
        <translation>试验员</translation>
    </message>
    <message>
        <source>Checked by</source>
        <translation>审核</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>line</source>
        <translation>行</translation>
    </message>
    <message>
        <source>regime</source>
        <translation>fm 区段</translation>
    </message>
    <message>
        <source>advice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Rounded for print: X to 8 decimals, as the calculator window shows it; Peo and Meo to one decimal more than Pe and Me; U to two significant digits; the inputs to the decimals of their column. The CSV keeps the full figures.</source>
        <translation>表中数值为打印修约值：X 取 8 位小数（与计算器窗口一致）；Peo、Meo 比 Pe、Me 多取 1 位小数；U 取 2 位有效数字；输入量按本列的小数位数对齐。CSV 文件保留全部位数。</translation>
    </message>
    <message>
        <source>Of the %1 rows every %2th is printed, with the first, the last and every row with advice (%3 in all); the chart draws every row.</source>
        <translation>共 %1 行，表中每 %2 行列出 1 行，另列出首行、末行及所有有提示的行（共 %3 行）；曲线图绘出全部各行。</translation>
    </message>
    <message>
        <source>U: expanded uncertainty (k = 2), first-order from the inputs&apos; stated standard uncertainties, the inputs uncorrelated, without the method&apos;s own error.</source>
        <translation>U：扩展不确定度（k = 2），由输入量给定的标准不确定度按一阶传播求得，输入量视为不相关，不含方法本身的误差。</translation>
    </message>
    <message>
        <source>Points of the curve</source>
        <translation>测点</translation>
    </message>
    <message>
        <source>Points of the curve (continued)</source>
        <translation>测点（续）</translation>
    </message>
    <message>
        <source>be measured</source>
        <translation>be 实测</translation>
    </message>
    <message>
        <source>beo corrected</source>
        <translation>beo 校正</translation>
    </message>
    <message>
        <source>be, beo / g/(kW·h)</source>
        <translation>燃油消耗率 be、beo / g/(kW·h)</translation>
    </message>
    <message>
        <source>Minimum corrected specific consumption beo</source>
        <translation>最低校正燃油消耗率 beo</translation>
    </message>
    <message>
        <source>torque backup %1 (Meo max. / Meo at max. Peo)</source>
        <translation>扭矩储备系数 %1（Meo 最大值 / 最大 Peo 处的 Meo）</translation>
    </message>
    <message>
        <source>be = 1000·Gf/Pe and beo = 1000·Gf/Peo in g/(kW·h): the corrected power from the same fuel, by the equal-fuel-quantity method.</source>
        <translation>be = 1000·Gf/Pe，beo = 1000·Gf/Peo，单位 g/(kW·h)：按等燃油量法，校正功率出自同样的燃油。</translation>
    </message>
    <message>
        <source>Pe*: computed, π·Me·n/30000 from the measured torque and speed.</source>
        <translation>Pe*：计算值，由实测扭矩和转速按 π·Me·n/30000 算出。</translation>
    </message>
    <message>
        <source>Me*: computed, 30000·Pe/(π·n) from the measured power and speed.</source>
        <translation>Me*：计算值，由实测功率和转速按 30000·Pe/(π·n) 算出。</translation>
    </message>
    <message>
        <source>Pw*: computed from td, tw and phi where the file gives none, by the calculator window's rule (--pw-rule window: the psychrometer's value times phi/100), to two decimals.</source>
        <translation>Pw*：文件未给出之处，由 td、tw 和 phi 按计算器窗口的规则（--pw-rule window：干湿球的值再乘 phi/100）算出，取两位小数。</translation>
    </message>
    <message>
        <source>Pw*: computed where the file gives none, by the psychrometer rule: es(tw) − 6.62·10⁻⁴·P·(td − tw) with the row's P (phi/100·es(td) from td and phi alone), to two decimals.</source>
        <translation>Pw*：文件未给出之处，按干湿球公式 es(tw) − 6.62·10⁻⁴·P·(td − tw) 算出（P 为该行的大气压力；只有 td 和 phi 时为 phi/100·es(td)），取两位小数。</translation>
    </message>
    <message>
        <source>Rounded for print: X to 8 decimals; Peo and Meo to one decimal more than Pe and Me; U to two significant digits; the inputs to the decimals of their column. The CSV keeps the full figures.</source>
        <translation>表中数值为打印修约值：X 取 8 位小数；Peo、Meo 比 Pe、Me 多取 1 位小数；U 取 2 位有效数字；输入量按本列的小数位数对齐。CSV 文件保留全部位数。</translation>
    </message>
    <message>
        <source>power Peo / kW</source>
        <translation>功率 Peo / kW</translation>
    </message>
    <message>
        <source>torque Meo / N·m</source>
        <translation>转矩 Meo / N·m</translation>
    </message>
    <message>
        <source>beo / g/(kW·h)</source>
        <translation>燃油消耗率 beo / g/(kW·h)</translation>
    </message>
    <message>
        <source>corrected</source>
        <translation>校正</translation>
    </message>
    <message>
        <source>measured</source>
        <translation>实测</translation>
    </message>
    <message>
        <source>Run %1 (base)</source>
        <translation>运行 %1（基准）</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>运行 %1</translation>
    </message>
    <message>
        <source>Base run</source>
        <translation>基准运行</translation>
    </message>
    <message>
        <source>Runs compared</source>
        <translation>对比的运行</translation>
    </message>
    <message>
        <source>%1, %2 without overlap</source>
        <translation>%1 个，其中 %2 个无重叠</translation>
    </message>
    <message>
        <source>Common speeds</source>
        <translation>共同转速</translation>
    </message>
    <message>
        <source>(no speed within the base's: no differences)</source>
        <translation>（无转速落在基准的转速范围内：不计差值）</translation>
    </message>
    <message>
        <source>correction factor X</source>
        <translation>校正系数 X</translation>
    </message>
    <message>
        <source>at n</source>
        <translation>转速 n</translation>
    </message>
    <message>
        <source>run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Peo max.</source>
        <translation>最大 Peo</translation>
    </message>
    <message>
        <source>Meo max.</source>
        <translation>最大 Meo</translation>
    </message>
    <message>
        <source>beo min.</source>
        <translation>最小 beo</translation>
    </message>
    <message>
        <source>Maxima of each run</source>
        <translation>各运行的最大值</translation>
    </message>
    <message>
        <source>Corrected curves</source>
        <translation>校正曲线</translation>
    </message>
    <message>
        <source>Differences: %1 against %2</source>
        <translation>差值：%1 对 %2</translation>
    </message>
    <message>
        <source>(continued)</source>
        <translation>（续）</translation>
    </message>
    <message>
        <source>no common speed</source>
        <translation>无共同转速</translation>
    </message>
    <message>
        <source>Without overlap: no speed of %1 lies within the base's speeds; it is shown on the chart and left out of the differences.</source>
        <translation>无重叠：%1 没有任何转速落在基准的转速范围内；图中绘出，但不计入差值。</translation>
    </message>
    <message>
        <source>%1 has speeds given more than once (%2): the later point is compared.</source>
        <translation>%1 有重复给出的转速（%2）：以后一个点进行对比。</translation>
    </message>
    <message>
        <source>Compared at the base's speeds: Δ = the run's figure − the base's, and in percent of the base's.</source>
        <translation>在基准的转速下对比：Δ = 该运行的数值 − 基准的数值，百分数以基准的数值为 100%。</translation>
    </message>
    <message>
        <source>A figure marked * is interpolated linearly between the run's two neighbouring speeds, never past its lowest or highest; the others were measured at that speed.</source>
        <translation>标 * 的数值由该运行相邻两个转速线性插值得到，不外推到其最低或最高转速之外；其余为该转速下的实测校正值。</translation>
    </message>
    <message>
        <source>U(Δ): expanded uncertainty (k = 2) of the difference, the runs' uncertainties combined as independent.</source>
        <translation>U(Δ)：差值的扩展不确定度（k = 2），各运行的不确定度按相互独立合成。</translation>
    </message>
    <message>
        <source>Rounded for print: Peo and Meo to one decimal more than the base's Pe and Me, beo to one decimal, the differences and their U to two decimals, the percent to two decimals. The CSV keeps the full figures.</source>
        <translation>表中数值为打印修约值：Peo、Meo 比基准的 Pe、Me 多取 1 位小数，beo 取 1 位小数，差值及其 U 取 2 位小数，百分数取 2 位小数。CSV 文件保留全部位数。</translation>
    </message>
    <message>
        <source>Comparison of corrected curves</source>
        <translation>校正曲线对比报告</translation>
    </message>
</context>
</TS>
