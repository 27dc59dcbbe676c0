<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>batch</name>
    <message>
        <source>intake air temperature, °C</source>
        <translation>进气温度，°C</translation>
    </message>
    <message>
        <source>site atmospheric pressure, kPa</source>
        <translation>现场大气压力，kPa</translation>
    </message>
    <message>
        <source>water-vapour partial pressure, kPa</source>
        <translation>水蒸气分压，kPa</translation>
    </message>
    <message>
        <source>boost ratio, 1 without charging</source>
        <translation>增压比，非增压为 1</translation>
    </message>
    <message>
        <source>total displacement, L</source>
        <translation>总排量，L</translation>
    </message>
</context>
<context>
    <name>curve</name>
    <message>
        <source>its compound file is damaged</source>
        <translation>其复合文件已损坏</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: a row with more than 16 MB of text</source>
        <translation>不是可读的工作簿：%1：某一行的文字超过 16 MB</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it is a FIFO (a named pipe), not a file: its data ends only when its writer stops</source>
        <translation>它是 FIFO（命名管道），不是文件：只有写入方停止时它的数据才结束</translation>
    </message>
    <message>
        <source>it is a terminal, not a file</source>
        <translation>它是终端，不是文件</translation>
    </message>
    <message>
        <source>it is a device, not a file: it may never end</source>
        <translation>它是设备，不是文件：可能永远读不完</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>the file changed while it was read; run again once it is complete</source>
        <translation>读取期间文件发生了变化；请在它写完之后再运行一次</translation>
    </message>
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
        <source>the column %1 appears twice</source>
        <translation>列 %1 出现了两次</translation>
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
        <source>%1 from column %2</source>
        <translation>%1 取自列 %2</translation>
    </message>
    <message>
        <source>%1 from td, tw, phi</source>
        <translation>%1 取自 td、tw、phi</translation>
    </message>
    <message>
        <source>; the input&apos;s own column %1 is kept, the run&apos;s is %2</source>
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
        <source>%1, separator %2, decimal mark &apos;%3&apos;, header on line %4</source>
        <translation>%1，分隔符 %2，小数点 &apos;%3&apos;，表头在第 %4 行</translation>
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
        <source>not a measured curve: none of its first %1 lines names two of the run&apos;s quantities (looked for %2, by symbol or name)</source>
        <translation>不是测量曲线：前 %1 行中没有一行列出两个本程序所用的物理量（按符号或名称查找：%2）</translation>
    </message>
    <message>
        <source>not a measured curve: the file holds binary data, not text</source>
        <translation>不是测量曲线：文件内容是二进制数据，不是文本</translation>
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
        <source>; </source>
        <comment>between advice items</comment>
        <translation>；</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the items of a list</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>not valid CSV: %1</source>
        <translation>不是有效的 CSV：%1</translation>
    </message>
    <message>
        <source>cannot read the input</source>
        <translation>无法读取输入</translation>
    </message>
    <message>
        <source>line %1: a record longer than 1 MiB (is a quote left open?)</source>
        <translation>第 %1 行：一条记录超过 1 MiB（是否有引号未闭合？）</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>带引号的字段没有闭合</translation>
    </message>
    <message>
        <source>a quote inside an unquoted field</source>
        <translation>未加引号的字段中有引号</translation>
    </message>
    <message>
        <source>text after a closing quote</source>
        <translation>闭合引号之后还有文字</translation>
    </message>
    <message>
        <source>cannot write the output</source>
        <translation>无法写入输出</translation>
    </message>
    <message>
        <source>cannot read the input again from where it was</source>
        <translation>无法从原来的位置重新读取输入</translation>
    </message>
    <message>
        <source>the input ends inside a character (%1)</source>
        <translation>输入在一个字符的中间结束（%1）</translation>
    </message>
    <message>
        <source>the output cannot be written in %1: a text that is not valid UTF-8</source>
        <translation>输出无法以 %1 写出：有一段文本不是有效的 UTF-8</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: it is a folder</source>
        <translation>无法写入 %1：它是一个文件夹</translation>
    </message>
    <message>
        <source>cannot write %1: it is the input itself; write to another file</source>
        <translation>无法写入 %1：它就是输入文件本身；请写到另一个文件</translation>
    </message>
    <message>
        <source>cannot write both %1 and %2: they are the same file; name another</source>
        <translation>无法同时写入 %1 和 %2：它们是同一个文件；请另起一个名字</translation>
    </message>
    <message>
        <source>cannot write the report %1: its pages would replace the input %2</source>
        <translation>无法写入报告 %1：它的某一页会替换输入文件 %2</translation>
    </message>
    <message>
        <source>cannot write the report %1: one of its pages would be %2; name another</source>
        <translation>无法写入报告 %1：它的某一页会是 %2；请另起一个名字</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>设备或资源忙</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>打开的文件过多</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>a line longer than 1 MiB before the header</source>
        <translation>表头之前有一行超过 1 MiB</translation>
    </message>
    <message>
        <source>out of memory for the workbook&apos;s XML</source>
        <translation>内存不足，无法读取工作簿的 XML</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: %2</source>
        <translation>不是可读取的工作簿：%1：%2</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>缺失</translation>
    </message>
    <message>
        <source>cannot inflate it</source>
        <translation>无法解压</translation>
    </message>
    <message>
        <source>a zip archive that cannot be opened: %1</source>
        <translation>无法打开的 zip 压缩文件：%1</translation>
    </message>
    <message>
        <source>no sheet</source>
        <translation>没有工作表</translation>
    </message>
    <message>
        <source>the workbook has no sheet %1; it has %2</source>
        <translation>工作簿中没有工作表 %1；它有 %2</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: no part for the sheet %2</source>
        <translation>不是可读取的工作簿：%1：工作表 %2 没有对应的部件</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: %2 on its line %3</source>
        <translation>不是可读取的工作簿：%1：第 %3 行：%2</translation>
    </message>
    <message>
        <source>cannot write the workbook (%1): %2</source>
        <translation>无法写出工作簿（%1）：%2</translation>
    </message>
    <message>
        <source>the workbook cannot hold more than 1048576 rows and 16384 columns</source>
        <translation>工作簿最多只能容纳 1048576 行、16384 列</translation>
    </message>
    <message>
        <source>cannot start the workbook</source>
        <translation>无法创建工作簿</translation>
    </message>
    <message>
        <source>cannot add a sheet to the workbook</source>
        <translation>无法向工作簿添加工作表</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>写入数字</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>写入文本</translation>
    </message>
    <message>
        <source>closing it</source>
        <translation>关闭工作簿</translation>
    </message>
    <message>
        <source>cannot read the workbook back from its temporary</source>
        <translation>无法从临时文件读回工作簿</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1；%2</translation>
    </message>
    <message>
        <source>the cell %1 is a percentage, and this quantity is not one</source>
        <translation>单元格 %1 是百分数，而此量不是百分数</translation>
    </message>
    <message>
        <source>the cell %1 is a formula with no computed value: open and save the workbook in a spreadsheet program</source>
        <translation>单元格 %1 是没有计算值的公式：请在电子表格程序中打开并保存该工作簿</translation>
    </message>
    <message>
        <source>the sheet %1 has no header naming the run&apos;s columns, the sheet %2 has (the workbook&apos;s sheets: %3)</source>
        <translation>工作表 %1 没有列出本次运行各列的表头，工作表 %2 有（工作簿的工作表：%3）</translation>
    </message>
    <message>
        <source>cannot write %1: a %2 file is read, never written; the output is a .csv or .txt text or an .xlsx workbook</source>
        <translation>无法写入 %1：%2 文件只读取、不写出；输出为 .csv 或 .txt 文本，或 .xlsx 工作簿</translation>
    </message>
    <message>
        <source>reading its sheet back</source>
        <translation>读回其工作表</translation>
    </message>
    <message>
        <source>storing its numbers</source>
        <translation>存储其数值</translation>
    </message>
    <message>
        <source>a column&apos;s width</source>
        <translation>列宽</translation>
    </message>
    <message>
        <source>an Excel 97-2003 workbook (.xls), which this build does not read: save it as .xlsx</source>
        <translation>Excel 97-2003 工作簿（.xls），此版本不读取：请另存为 .xlsx</translation>
    </message>
    <message>
        <source>a zip archive, but not an .xlsx or .ods workbook (it has no xl/workbook.xml, and no spreadsheet mimetype)</source>
        <translation>是 zip 压缩包，但不是 .xlsx 或 .ods 工作簿（没有 xl/workbook.xml，也没有电子表格的 mimetype）</translation>
    </message>
    <message>
        <source>cannot keep it in a temporary file</source>
        <translation>无法将其存入临时文件</translation>
    </message>
    <message>
        <source>not a readable Excel 97-2003 workbook</source>
        <translation>不是可读取的 Excel 97-2003 工作簿</translation>
    </message>
    <message>
        <source>a cell that cannot be read</source>
        <translation>有无法读取的单元格</translation>
    </message>
    <message>
        <source>its reader&apos;s answer is damaged</source>
        <translation>其读取程序的回答已损坏</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: its texts are in code page %2, which this build does not convert: save it as .xlsx</source>
        <translation>不是可读取的工作簿：%1：其文字使用代码页 %2，本版本无法转换：请另存为 .xlsx</translation>
    </message>
    <message>
        <source>its reader took too long on it</source>
        <translation>其读取程序处理它的时间过长</translation>
    </message>
    <message>
        <source>its reader stopped on it: the workbook is damaged</source>
        <translation>其读取程序在读取时中止：工作簿已损坏</translation>
    </message>
    <message>
        <source>it needs more memory than its reader may take</source>
        <translation>它需要的内存超出其读取程序的限度</translation>
    </message>
    <message>
        <source>its reader, fenquar-xls-cells, cannot be started</source>
        <translation>无法启动其读取程序 fenquar-xls-cells</translation>
    </message>
    <message>
        <source>Pe and Me·n/9549 differ by more than 2 %: Me in N·m, n in r/min, Pe in kW?</source>
        <translation>Pe 与 Me·n/9549 相差超过 2 %：Me 是否以 N·m、n 以 r/min、Pe 以 kW 计？</translation>
    </message>
    <message>
        <source>be and 1000·Gf/Pe differ by more than 2 %: be in g/(kW·h), Gf in kg/h?</source>
        <translation>be 与 1000·Gf/Pe 相差超过 2 %：be 是否以 g/(kW·h)、Gf 以 kg/h 计？</translation>
    </message>
    <message>
        <source>phi more than 10 points off td and tw: is a reading wrong?</source>
        <translation>phi 与由 td、tw 推算的值相差超过 10 个百分点：是否有读数错误？</translation>
    </message>
    <message>
        <source>td and tw, psychrometer rule with each row's P</source>
        <translation>td 和 tw，按干湿球公式，用每行的 P</translation>
    </message>
    <message>
        <source>td and phi, phi/100 · es(td)</source>
        <translation>td 和 phi，phi/100 · es(td)</translation>
    </message>
    <message>
        <source>td, tw, phi by the calculator window's rule (--pw-rule window)</source>
        <translation>td、tw、phi，按计算器窗口的规则（--pw-rule window）</translation>
    </message>
    <message>
        <source>%1 from column %2 (where it is empty, from %3)</source>
        <translation>%1 取自列 %2（为空处由 %3 算出）</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 由 %2 算出</translation>
    </message>
    <message>
        <source>Pe computed from Me and n (π·Me·n/30000)</source>
        <translation>Pe 由 Me 和 n 算出（π·Me·n/30000）</translation>
    </message>
    <message>
        <source>Me computed from Pe and n (30000·Pe/(π·n))</source>
        <translation>Me 由 Pe 和 n 算出（30000·Pe/(π·n)）</translation>
    </message>
    <message>
        <source>specific fuel consumption</source>
        <translation>燃油消耗率</translation>
    </message>
    <message>
        <source>the folder for temporary files %1 (from %2) cannot be used: %3; set %2 to a folder you may write</source>
        <translation>临时文件夹 %1（来自 %2）无法使用：%3；请将 %2 设为你可以写入的文件夹</translation>
    </message>
    <message>
        <source>cannot make a temporary file in %1: %2</source>
        <translation>无法在 %1 中创建临时文件：%2</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: the cell reference %2 is outside the grid A1:XFD1048576 or not one</source>
        <translation>不是可读的工作簿：%1：单元格引用 %2 超出 A1:XFD1048576 的范围，或不是单元格引用</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: a text longer than 1 MB</source>
        <translation>不是可读的工作簿：%1：文字长于 1 MB</translation>
    </message>
    <message>
        <source>password-protected workbook: save it without a password</source>
        <translation>工作簿受密码保护：请不设密码另存一份</translation>
    </message>
    <message>
        <source>not a readable workbook: %1 inflates to more than 64 MB</source>
        <translation>不是可读的工作簿：%1 解压后超过 64 MB</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: a row of more than 16384 cells</source>
        <translation>不是可读的工作簿：%1：一行超过 16384 个单元格</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: the shared string %2 is not in its table</source>
        <translation>不是可读的工作簿：%1：共享字符串 %2 不在其表中</translation>
    </message>
    <message>
        <source>not a readable workbook: %1: more than 4194304 shared strings</source>
        <translation>不是可读的工作簿：%1：共享字符串超过 4194304 个</translation>
    </message>
    <message>
        <source>the column %1 is in %2, but %3 has no unit; nothing is converted</source>
        <translation>列 %1 的单位是 %2，但 %3 没有单位；程序不做换算</translation>
    </message>
    <message>
        <source>the column %1 is in %2, which is how %3&apos;s unit %4 saved as Windows-1252 reads as GB18030</source>
        <translation>列 %1 的单位是 %2，这是 %3 的单位 %4 以 Windows-1252 保存后按 GB18030 读出的样子</translation>
    </message>
    <message>
        <source>the column %1 is in %2, but %3 is in %4; nothing is converted</source>
        <translation>列 %1 的单位是 %2，但 %3 的单位是 %4；程序不做换算</translation>
    </message>
    <message>
        <source>the column %1 looks like an expanded uncertainty, but the run takes standard ones (%2 = U / k, half of U for k = 2); nothing is converted</source>
        <translation>列 %1 看起来是扩展不确定度，但程序使用标准不确定度（%2 = U / k，k = 2 时为 U 的一半）；程序不做换算</translation>
    </message>
    <message>
        <source>the column %1 looks like %2 (%3) but is not taken, since a single letter keeps its case</source>
        <translation>列 %1 看起来是 %2（%3），但单个字母区分大小写，因此未被采用</translation>
    </message>
    <message>
        <source>the columns %1 and %2 both give %3</source>
        <translation>列 %1 和列 %2 都给出 %3</translation>
    </message>
    <message>
        <source>the column %1 looks like %2 (%3), which the run takes from its value %4 for the whole run</source>
        <translation>列 %1 看起来是 %2（%3），而程序的 %2 取自整次试验的值 %4</translation>
    </message>
    <message>
        <source>the column %1 looks like %2 (%3), which the run takes from %4</source>
        <translation>列 %1 看起来是 %2（%3），而程序的 %2 取自 %4</translation>
    </message>
    <message>
        <source>the header has no column %1</source>
        <translation>表头中没有列 %1</translation>
    </message>
    <message>
        <source>%1 is not one of %2</source>
        <translation>%1 不是 %2 之一</translation>
    </message>
    <message>
        <source>line %1: not valid %2; its byte B0 is the ° of Windows-1252 and ISO-8859-1</source>
        <translation>第 %1 行：不是有效的 %2；其中的字节 B0 是 Windows-1252 和 ISO-8859-1 的 °</translation>
    </message>
    <message>
        <source>line %1: not valid %2, the encoding asked for</source>
        <translation>第 %1 行：不是所指定编码 %2 的有效文本</translation>
    </message>
    <message>
        <source>line %1: not valid %2, though the text before it is</source>
        <translation>第 %1 行：不是有效的 %2，而此前的文本是</translation>
    </message>
    <message>
        <source>line %1: not valid %2</source>
        <translation>第 %1 行：不是有效的 %2</translation>
    </message>
    <message>
        <source>%1 from column %2, converted from %3 to %4 (%5)</source>
        <translation>%1 取自列 %2，由 %3 换算为 %4（%5）</translation>
    </message>
</context>
<context>
    <name>curveui::SettingsPanel</name>
    <message>
        <source>Engine</source>
        <translation>发动机</translation>
    </message>
    <message>
        <source>&amp;t, intake temperature (°C)</source>
        <translation>t，进气温度（°C）(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;P, site pressure (kPa)</source>
        <translation>P，大气压力（kPa）(&amp;P)</translation>
    </message>
    <message>
        <source>P&amp;w, water-vapour pressure (kPa)</source>
        <translation>Pw，水蒸气分压（kPa）(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;r, boost ratio</source>
        <translation>r，增压比(&amp;R)</translation>
    </message>
    <message>
        <source>V&amp;h, displacement (L)</source>
        <translation>Vh，排量（L）(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;n, speed (r/min)</source>
        <translation>n，转速（r/min）(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Gf, fuel consumption (kg/h)</source>
        <translation>Gf，耗油量（kg/h）(&amp;G)</translation>
    </message>
    <message>
        <source>Pe, power (kW)</source>
        <translation>Pe，功率（kW）</translation>
    </message>
    <message>
        <source>&amp;Me, torque (N·m)</source>
        <translation>Me，扭矩（N·m）(&amp;M)</translation>
    </message>
    <message>
        <source>td, dry-bulb temperature (°C)</source>
        <translation>td，干球温度（°C）</translation>
    </message>
    <message>
        <source>tw, wet-bulb temperature (°C)</source>
        <translation>tw，湿球温度（°C）</translation>
    </message>
    <message>
        <source>phi, relative humidity (%)</source>
        <translation>phi，相对湿度（%）</translation>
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
