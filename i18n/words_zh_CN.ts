<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>curve</name>
    <message>
        <source>fixed-low</source>
        <translation>低端定值</translation>
    </message>
    <message>
        <source>linear</source>
        <translation>线性</translation>
    </message>
    <message>
        <source>fixed-high</source>
        <translation>高端定值</translation>
    </message>
    <message>
        <source>r below 1</source>
        <translation>r 小于 1</translation>
    </message>
    <message>
        <source>t outside 10 to 40 °C</source>
        <translation>t 不在 10 至 40 °C 之间</translation>
    </message>
    <message>
        <source>ps outside 80 to 110 kPa</source>
        <translation>ps 不在 80 至 110 kPa 之间</translation>
    </message>
    <message>
        <source>X outside 0.9 to 1.1</source>
        <translation>X 不在 0.9 至 1.1 之间</translation>
    </message>
    <message>
        <source>qc near 40 or 65: u_X first-order only</source>
        <translation>qc 接近 40 或 65：u_X 仅为一阶估计</translation>
    </message>
    <message>
        <source>Gf ≤ 0: not a fuel consumption</source>
        <translation>Gf ≤ 0：不是耗油量</translation>
    </message>
    <message>
        <source>n ≤ 0: not a speed</source>
        <translation>n ≤ 0：不是转速</translation>
    </message>
    <message>
        <source>Vh outside 0.05 to 100 L: mL typed as L?</source>
        <translation>Vh 不在 0.05 至 100 L 之间：是否把 mL 当作 L 输入？</translation>
    </message>
    <message>
        <source>Pw below 0</source>
        <translation>Pw 小于 0</translation>
    </message>
    <message>
        <source>Pw ≥ P: the vapour cannot be all of the air</source>
        <translation>Pw ≥ P：水蒸气分压不可能达到大气压力</translation>
    </message>
    <message>
        <source>P outside 50 to 120 kPa: is it in kPa?</source>
        <translation>P 不在 50 至 120 kPa 之间：单位是 kPa 吗？</translation>
    </message>
    <message>
        <source>t outside −40 to 60 °C: is it in °C?</source>
        <translation>t 不在 −40 至 60 °C 之间：单位是 °C 吗？</translation>
    </message>
    <message>
        <source>qc outside 5 to 200 mg per cycle and litre: is Gf in kg/h, Vh in L?</source>
        <translation>qc 不在每循环每升 5 至 200 mg 之间：Gf 的单位是 kg/h、Vh 的单位是 L 吗？</translation>
    </message>
    <message>
        <source>tw above td: wet and dry bulb swapped?</source>
        <translation>tw 高于 td：干球与湿球是否互换了？</translation>
    </message>
    <message>
        <source>phi outside 0 to 100 %</source>
        <translation>phi 不在 0 至 100 % 之间</translation>
    </message>
    <message>
        <source>unknown engine %1 (gasoline, diesel, 汽油机 or 柴油机)</source>
        <translation>未知的发动机类型 %1（gasoline、diesel、汽油机或柴油机）</translation>
    </message>
    <message>
        <source>the row has %1 fields, the header %2</source>
        <translation>该行有 %1 个字段，表头有 %2 个</translation>
    </message>
    <message>
        <source>%1 is negative: an uncertainty is zero or more.</source>
        <translation>%1 为负数：不确定度应为零或正数。</translation>
    </message>
    <message>
        <source>Pw ≥ P, so P − Pw ≤ 0</source>
        <translation>Pw ≥ P，因此 P − Pw ≤ 0</translation>
    </message>
    <message>
        <source>t ≤ −273 °C, so T ≤ 0 K</source>
        <translation>t ≤ −273 °C，因此 T ≤ 0 K</translation>
    </message>
    <message>
        <source>n = 0, so Gf / (Vh · n) divides by zero</source>
        <translation>n = 0，因此 Gf / (Vh · n) 除以零</translation>
    </message>
    <message>
        <source>Vh = 0, so Gf / (Vh · n) divides by zero</source>
        <translation>Vh = 0，因此 Gf / (Vh · n) 除以零</translation>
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
        <source>the column %1 is in %2, but %3 has no unit; nothing is converted: convert the column, or if its values are right after all; map it with --column %3=%1 or pass it through with --ignore %1</source>
        <translation>列 %1 的单位是 %2，但 %3 没有单位；程序不做换算：请换算该列，或者如果其数值确实无误，用 --column %3=%1 指定它，或用 --ignore %1 原样保留</translation>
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
        <source>the column %1 appears twice</source>
        <translation>列 %1 出现了两次</translation>
    </message>
    <message>
        <source>the column %1 looks like %2 (%3), which the run takes from %4; take this column with --column %2=%1, or pass it through with --ignore %1</source>
        <translation>列 %1 看起来是 %2（%3），而程序的 %2 取自 %4；要改用此列，请用 --column %2=%1，或用 --ignore %1 原样保留</translation>
    </message>
    <message>
        <source>%1: %2 is negative: an uncertainty is zero or more.</source>
        <translation>%1：%2 为负数：不确定度应为零或正数。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>missing columns: %1</source>
        <translation>缺少列：%1</translation>
    </message>
    <message>
        <source>%1 from column %2 (td, tw, phi where it is empty)</source>
        <translation>%1 取自列 %2（为空处取自 td、tw、phi）</translation>
    </message>
    <message>
        <source>%1 from column %2</source>
        <translation>%1 取自列 %2</translation>
    </message>
    <message>
        <source>%1 from td, tw, phi</source>
        <translation>%1 取自 td、tw、phi</translation>
    </message>
    <message>
        <source>; the input's own column %1 is kept, the run's is %2</source>
        <translation>；输入文件自有的列 %1 保留不动，本次结果写为 %2</translation>
    </message>
    <message>
        <source>%1 (written as %2)</source>
        <translation>%1（输出为 %2）</translation>
    </message>
    <message>
        <source>engine type</source>
        <translation>发动机类型</translation>
    </message>
    <message>
        <source>intake temperature</source>
        <translation>进气温度</translation>
    </message>
    <message>
        <source>site pressure</source>
        <translation>现场大气压力</translation>
    </message>
    <message>
        <source>water-vapour partial pressure</source>
        <translation>水蒸气分压</translation>
    </message>
    <message>
        <source>boost ratio</source>
        <translation>增压比</translation>
    </message>
    <message>
        <source>displacement</source>
        <translation>排量</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>fuel consumption</source>
        <translation>耗油量</translation>
    </message>
    <message>
        <source>effective power</source>
        <translation>有效功率</translation>
    </message>
    <message>
        <source>torque</source>
        <translation>扭矩</translation>
    </message>
    <message>
        <source>dry-bulb temperature</source>
        <translation>干球温度</translation>
    </message>
    <message>
        <source>wet-bulb temperature</source>
        <translation>湿球温度</translation>
    </message>
    <message>
        <source>relative humidity</source>
        <translation>相对湿度</translation>
    </message>
    <message>
        <source>standard uncertainty of t</source>
        <translation>t 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of P</source>
        <translation>P 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of Pw</source>
        <translation>Pw 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of r</source>
        <translation>r 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of Vh</source>
        <translation>Vh 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of n</source>
        <translation>n 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of Gf</source>
        <translation>Gf 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of Pe</source>
        <translation>Pe 的标准不确定度</translation>
    </message>
    <message>
        <source>standard uncertainty of Me</source>
        <translation>Me 的标准不确定度</translation>
    </message>
    <message>
        <source>workbook, sheet %1, row %2 as header</source>
        <translation>工作簿，工作表 %1，第 %2 行为表头</translation>
    </message>
    <message>
        <source>%1, separator %2, decimal mark '%3', header on line %4</source>
        <translation>%1，分隔符 %2，小数点 '%3'，表头在第 %4 行</translation>
    </message>
    <message>
        <source>, units on line %1</source>
        <translation>，单位在第 %1 行</translation>
    </message>
    <message>
        <source>no data rows below the header on line %1</source>
        <translation>第 %1 行的表头之下没有数据行</translation>
    </message>
    <message>
        <source>the sheet %1 is empty: no header row</source>
        <translation>工作表 %1 是空的：没有表头行</translation>
    </message>
    <message>
        <source>the header line %1 is not in the input, or empty</source>
        <translation>输入中没有第 %1 行表头，或该行是空的</translation>
    </message>
    <message>
        <source>the input is empty: no header line</source>
        <translation>输入是空的：没有表头行</translation>
    </message>
    <message>
        <source>the header line is not valid CSV: %1</source>
        <translation>表头行不是有效的 CSV：%1</translation>
    </message>
    <message>
        <source>the columns %1 and %2 both give %3; pass one of them through with --ignore %1 or --ignore %2</source>
        <translation>列 %1 和列 %2 都给出 %3；请用 --ignore %1 或 --ignore %2 原样保留其中一列</translation>
    </message>
</context>
<context>
    <name>words</name>
    <message>
        <source>English</source>
        <translation>中文</translation>
    </message>
</context>
</TS>
