<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>curve</name>
    <message>
        <source>the sheet chosen, %1, is not in the workbook; it has %2</source>
        <translation>所选的工作表 %1 不在工作簿中；它有 %2</translation>
    </message>
</context>
<context>
    <name>curveui::ChartView</name>
    <message>
        <source>Chart of the corrected curve</source>
        <translation>修正曲线图</translation>
    </message>
    <message>
        <source>Open a measured curve (Ctrl+O) or drop one here.</source>
        <translation>打开测量曲线（Ctrl+O）或将文件拖放到此处。</translation>
    </message>
    <message>
        <source>No row has a correction factor.</source>
        <translation>没有一行得出修正系数。</translation>
    </message>
    <message>
        <source>Row %1 (line %2 of the file)</source>
        <translation>第 %1 行（文件第 %2 行）</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>第 %1 行</translation>
    </message>
</context>
<context>
    <name>curveui::CurveWindow</name>
    <message>
        <source>Rows and their results</source>
        <translation>数据行及其结果</translation>
    </message>
    <message>
        <source>Summary of the run</source>
        <translation>计算摘要</translation>
    </message>
    <message>
        <source>Progress of the run</source>
        <translation>计算进度</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>Stop the run</source>
        <translation>停止计算</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>打开(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>最近打开(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save results…</source>
        <translation>保存结果(&amp;S)…</translation>
    </message>
    <message>
        <source>Save the results</source>
        <translation>保存结果</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>&amp;Export report…</source>
        <translation>导出报告(&amp;E)…</translation>
    </message>
    <message>
        <source>Export the report</source>
        <translation>导出报告</translation>
    </message>
    <message>
        <source>PDF (*.pdf);;SVG pages (*.svg);;PNG pages (*.png)</source>
        <translation>PDF (*.pdf);;SVG 页面 (*.svg);;PNG 页面 (*.png)</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>打印(&amp;P)…</translation>
    </message>
    <message>
        <source>Print pre&amp;view…</source>
        <translation>打印预览(&amp;V)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>The language changes when the window is opened again.</source>
        <translation>重新打开窗口后改用所选语言。</translation>
    </message>
    <message>
        <source>Cannot read “%1”: %2</source>
        <translation>无法读取“%1”：%2</translation>
    </message>
    <message>
        <source>The change was not applied: %1</source>
        <translation>更改未生效：%1</translation>
    </message>
    <message>
        <source>No results: %1</source>
        <translation>没有结果：%1</translation>
    </message>
    <message>
        <source>Wait until the file being written is finished.</source>
        <translation>请等待正在写入的文件完成。</translation>
    </message>
    <message>
        <source>The report must be a .pdf, .svg or .png file.</source>
        <translation>报告必须是 .pdf、.svg 或 .png 文件。</translation>
    </message>
    <message>
        <source>Stopped: nothing was written.</source>
        <translation>已停止：未写入任何内容。</translation>
    </message>
    <message>
        <source>Cannot write the file: %1</source>
        <translation>无法写入文件：%1</translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation>已保存 %1。</translation>
    </message>
    <message>
        <source>Exported %1.</source>
        <translation>已导出 %1。</translation>
    </message>
    <message>
        <source>Cannot write the report: %1</source>
        <translation>无法写入报告：%1</translation>
    </message>
    <message>
        <source>Cannot print the report: %1</source>
        <translation>无法打印报告：%1</translation>
    </message>
    <message>
        <source>the printer refused the pages</source>
        <translation>打印机未接受页面</translation>
    </message>
    <message>
        <source>The results of “%1” are not saved. Save them?</source>
        <translation>“%1”的结果尚未保存。是否保存？</translation>
    </message>
    <message>
        <source>Fenquar Curve Correction</source>
        <translation>Fenquar 曲线校正</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;Excel workbooks (*.xlsx);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;Excel 工作簿 (*.xlsx);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1 rows, %2 failed</source>
        <translation>%1 行，%2 行失败</translation>
    </message>
    <message>
        <source>Stopped after %1 rows; the results are incomplete.</source>
        <translation>已在 %1 行后停止，结果不完整。</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;User&apos;s guide</source>
        <translation>使用说明(&amp;U)</translation>
    </message>
    <message>
        <source>The user&apos;s guide is missing from this build.</source>
        <translation>此版本缺少使用说明。</translation>
    </message>
    <message>
        <source>User&apos;s guide</source>
        <translation>使用说明</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>The last session</source>
        <translation>上次会话</translation>
    </message>
    <message>
        <source>The last file, “%1”,</source>
        <translation>上一个文件“%1”</translation>
    </message>
    <message>
        <source>Stopped: the file was not read.</source>
        <translation>已停止：未读取该文件。</translation>
    </message>
    <message>
        <source>&amp;Add run…</source>
        <translation>添加运行(&amp;A)…</translation>
    </message>
    <message>
        <source>Save &amp;comparison…</source>
        <translation>保存比较(&amp;C)…</translation>
    </message>
    <message>
        <source>Save the comparison</source>
        <translation>保存比较</translation>
    </message>
    <message>
        <source>Run shown</source>
        <translation>当前运行</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>数据行</translation>
    </message>
    <message>
        <source>Runs overlaid</source>
        <translation>运行叠加</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>Wait until the runs compared have their results.</source>
        <translation>请等待参与比较的运行得出结果。</translation>
    </message>
    <message>
        <source>No other run has a speed within the base&apos;s: there is nothing to compare.</source>
        <translation>没有其他运行的转速落在基准的范围内：无可比较。</translation>
    </message>
    <message>
        <source>Export co&amp;mparison report…</source>
        <translation>导出比较报告(&amp;M)…</translation>
    </message>
    <message>
        <source>Export the comparison report</source>
        <translation>导出比较报告</translation>
    </message>
</context>
<context>
    <name>curveui::IdentificationDialog</name>
    <message>
        <source>&amp;Title:</source>
        <translation>标题(&amp;T)：</translation>
    </message>
    <message>
        <source>Engine &amp;model:</source>
        <translation>发动机型号(&amp;M)：</translation>
    </message>
    <message>
        <source>&amp;Serial number:</source>
        <translation>编号(&amp;S)：</translation>
    </message>
    <message>
        <source>Ma&amp;ker:</source>
        <translation>制造商(&amp;K)：</translation>
    </message>
    <message>
        <source>&amp;Fuel:</source>
        <translation>燃料(&amp;F)：</translation>
    </message>
    <message>
        <source>Test &amp;bench:</source>
        <translation>试验台(&amp;B)：</translation>
    </message>
    <message>
        <source>Test &amp;date:</source>
        <translation>试验日期(&amp;D)：</translation>
    </message>
    <message>
        <source>O&amp;perator:</source>
        <translation>试验员(&amp;P)：</translation>
    </message>
    <message>
        <source>&amp;Remarks:</source>
        <translation>备注(&amp;R)：</translation>
    </message>
    <message>
        <source>Title of the report</source>
        <translation>报告标题</translation>
    </message>
    <message>
        <source>Engine model</source>
        <translation>发动机型号</translation>
    </message>
    <message>
        <source>Engine serial number</source>
        <translation>发动机编号</translation>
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
        <source>Remarks</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>The report&apos;s identification</source>
        <translation>报告的标识信息</translation>
    </message>
    <message>
        <source>Printed in the report&apos;s header. A field left empty takes the file&apos;s own line above its header, when it has one.</source>
        <translation>印在报告的页眉部分。留空的字段取文件表头之上的对应行（如果有）。</translation>
    </message>
    <message>
        <source>e.g. 2024-05-06</source>
        <translation>例如 2024-05-06</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
</context>
<context>
    <name>curveui::Prompts</name>
    <message>
        <source>Open a measured curve</source>
        <translation>打开测量曲线</translation>
    </message>
    <message>
        <source>Measured curves (*.csv *.txt *.xlsx *.ods *.xls);;All files (*)</source>
        <translation>测量曲线 (*.csv *.txt *.xlsx *.ods *.xls);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Add measured curves as runs</source>
        <translation>添加测量曲线作为运行</translation>
    </message>
</context>
<context>
    <name>curveui::RowModel</name>
    <message>
        <source>X, correction factor</source>
        <translation>X 修正系数</translation>
    </message>
    <message>
        <source>u(X)</source>
        <translation>u(X)</translation>
    </message>
    <message>
        <source>U(X), k = 2</source>
        <translation>U(X)，k = 2</translation>
    </message>
    <message>
        <source>Peo, corrected power (kW)</source>
        <translation>Peo 校正功率（kW）</translation>
    </message>
    <message>
        <source>U(Peo), k = 2</source>
        <translation>U(Peo)，k = 2</translation>
    </message>
    <message>
        <source>Meo, corrected torque (N·m)</source>
        <translation>Meo 校正扭矩（N·m）</translation>
    </message>
    <message>
        <source>U(Meo), k = 2</source>
        <translation>U(Meo)，k = 2</translation>
    </message>
    <message>
        <source>fm, engine factor</source>
        <translation>fm 发动机系数</translation>
    </message>
    <message>
        <source>Regime of fm</source>
        <translation>fm 区段</translation>
    </message>
    <message>
        <source>Advice</source>
        <translation>建议</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>“%1” in the saved file</source>
        <translation>保存的文件中为“%1”</translation>
    </message>
    <message>
        <source>Pw*, computed from td, tw, phi (kPa)</source>
        <translation>Pw*，由 td、tw、phi 算出（kPa）</translation>
    </message>
    <message>
        <source>ps*, dry-air pressure P − Pw* (kPa)</source>
        <translation>ps*，干空气压力 P − Pw*（kPa）</translation>
    </message>
    <message>
        <source>Pe*, computed power π·Me·n/30000 (kW)</source>
        <translation>Pe*，计算功率 π·Me·n/30000（kW）</translation>
    </message>
    <message>
        <source>Me*, computed torque 30000·Pe/(π·n) (N·m)</source>
        <translation>Me*，计算扭矩 30000·Pe/(π·n)（N·m）</translation>
    </message>
    <message>
        <source>be, specific fuel consumption (g/(kW·h))</source>
        <translation>be，燃油消耗率（g/(kW·h)）</translation>
    </message>
    <message>
        <source>beo, corrected specific consumption (g/(kW·h))</source>
        <translation>beo，校正燃油消耗率（g/(kW·h)）</translation>
    </message>
    <message>
        <source>U(beo), k = 2</source>
        <translation>U(beo)，k = 2</translation>
    </message>
</context>
<context>
    <name>curveui::SettingsPanel</name>
    <message>
        <source>Sheet</source>
        <translation>工作表</translation>
    </message>
    <message>
        <source>Sheet (&amp;X):</source>
        <translation>工作表(&amp;X)：</translation>
    </message>
    <message>
        <source>Sheet of the saved workbook</source>
        <translation>保存的工作簿所用的工作表</translation>
    </message>
    <message>
        <source>Saved as a workbook (.xlsx), the data goes to the sheet “%1”.</source>
        <translation>保存为工作簿（.xlsx）时，数据写入工作表“%1”。</translation>
    </message>
    <message>
        <source>%1 names %2, which has no unit, with the unit %3; nothing is converted: under Columns choose “Not used” for it, or “Take for %2” if its values are right after all.</source>
        <translation>%1 按名称是 %2，但带有单位 %3，而 %2 没有单位；程序不做换算：请在「列」中为它选择「不使用」，或在其数值确实无误时选择「取作 %2」。</translation>
    </message>
    <message>
        <source>%1 names %2 in %3, not in %4; nothing is converted: under Columns choose “Not used” for it, or “Take for %2” if its values are in %4 after all.</source>
        <translation>%1 按名称是 %2，但单位是 %3 而不是 %4；程序不做换算：请在「列」中为它选择「不使用」，或在其数值确实以 %4 为单位时选择「取作 %2」。</translation>
    </message>
    <message>
        <source>%1 looks like %2 in the other case: under Columns choose “Take for %2” or “Not used” for it.</source>
        <translation>%1 看起来是大小写不同的 %2：请在「列」中为它选择「取作 %2」或「不使用」。</translation>
    </message>
    <message>
        <source>%1 looks like an expanded uncertainty, where standard ones are taken (U / k): under Columns choose “Not used” for it, and give the standard uncertainty under Standard uncertainties.</source>
        <translation>%1 看起来是扩展不确定度，而程序使用标准不确定度（U / k）：请在「列」中为它选择「不使用」，并在「标准不确定度」中填写标准不确定度。</translation>
    </message>
    <message>
        <source>The column %1 appears twice: rename one of them in the file.</source>
        <translation>列 %1 出现了两次：请在文件中将其中一列改名。</translation>
    </message>
    <message>
        <source>%1 and %2 both give %3: under Columns choose “Not used” for one of them, or choose the column of %3 in its box.</source>
        <translation>%1 和 %2 都给出 %3：请在「列」中为其中一列选择「不使用」，或在 %3 的列框中选定一列。</translation>
    </message>
    <message>
        <source>%1 has the word for %2 in its name, while %2 comes from %3: under Columns choose “Take for %2” to use this column instead, or “Not used”.</source>
        <translation>%1 的名称中含有 %2 的字样，而 %2 取自 %3：请在「列」中选择「取作 %2」改用此列，或选择「不使用」。</translation>
    </message>
    <message>
        <source>Choose the engine, gasoline or diesel, under “Engine”.</source>
        <translation>请在「发动机」中选择汽油机或柴油机。</translation>
    </message>
    <message>
        <source>Choose the column of %1, or type its value for the whole run beside it.</source>
        <translation>请为 %1 选择一列，或在其旁边填写整次试验的值。</translation>
    </message>
    <message>
        <source>Choose the column of Pw, or type its value for the whole run beside it, or choose the columns of td with tw or phi.</source>
        <translation>请为 Pw 选择一列，或在其旁边填写整次试验的值，或为 td 及 tw 或 phi 选择列。</translation>
    </message>
    <message>
        <source>A diesel needs %1: choose its column, or type its value for the whole run beside it.</source>
        <translation>柴油机需要 %1：请为它选择一列，或在其旁边填写整次试验的值。</translation>
    </message>
    <message>
        <source>A diesel needs %1: choose its column.</source>
        <translation>柴油机需要 %1：请为它选择一列。</translation>
    </message>
    <message>
        <source>“Sheet”</source>
        <translation>「工作表」</translation>
    </message>
    <message>
        <source>“Encoding”</source>
        <translation>「编码」</translation>
    </message>
    <message>
        <source>“Saved as”</source>
        <translation>「保存编码」</translation>
    </message>
    <message>
        <source>“Separator”</source>
        <translation>「分隔符」</translation>
    </message>
    <message>
        <source>“Decimal mark”</source>
        <translation>「小数点」</translation>
    </message>
    <message>
        <source>“Header line”</source>
        <translation>「表头行」</translation>
    </message>
    <message>
        <source>“Engine”</source>
        <translation>「发动机」</translation>
    </message>
    <message>
        <source>“Pw rule”</source>
        <translation>「Pw 规则」</translation>
    </message>
    <message>
        <source>the column boxes</source>
        <translation>各物理量的列框</translation>
    </message>
    <message>
        <source>“Not used” under Columns</source>
        <translation>「列」中的「不使用」</translation>
    </message>
    <message>
        <source>the value of %1 for the whole run</source>
        <translation>%1 的整次试验值</translation>
    </message>
    <message>
        <source>the panel</source>
        <translation>设置面板</translation>
    </message>
    <message>
        <source>Use of the column “%1”</source>
        <translation>列“%1”的用法</translation>
    </message>
    <message>
        <source>Refused: choose</source>
        <translation>未采用：请选择</translation>
    </message>
    <message>
        <source>As its name says</source>
        <translation>按名称</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>不使用</translation>
    </message>
    <message>
        <source>Take for %1</source>
        <translation>取作 %1</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>列</translation>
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
        <source>&amp;n, speed (r/min)</source>
        <translation>n，转速（r/min）(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Gf, fuel consumption (kg/h)</source>
        <translation>Gf，耗油量（kg/h）(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Me, torque (N·m)</source>
        <translation>Me，扭矩（N·m）(&amp;M)</translation>
    </message>
    <message>
        <source>u(%1), standard uncertainty</source>
        <translation>u(%1)，标准不确定度</translation>
    </message>
    <message>
        <source>looks like %1 in the other case: refused; choose it for %1 or set %1 to another column</source>
        <translation>与 %1 仅大小写不同：拒绝；可将其选为 %1 的列，或为 %1 选择其他列</translation>
    </message>
    <message>
        <source>a result of an earlier run: replaced</source>
        <translation>上次计算的结果列：将被替换</translation>
    </message>
    <message>
        <source>What was found</source>
        <translation>检测结果</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Found in the file</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>Encoding of the saved file</source>
        <translation>保存文件的编码</translation>
    </message>
    <message>
        <source>As the input</source>
        <translation>与输入相同</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>逗号</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>分号</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>制表符</translation>
    </message>
    <message>
        <source>Decimal mark</source>
        <translation>小数点</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>句点</translation>
    </message>
    <message>
        <source>Header line</source>
        <translation>表头行</translation>
    </message>
    <message>
        <source>En&amp;coding:</source>
        <translation>编码(&amp;C)：</translation>
    </message>
    <message>
        <source>Sa&amp;ved as:</source>
        <translation>保存编码(&amp;V)：</translation>
    </message>
    <message>
        <source>&amp;Decimal mark:</source>
        <translation>小数点(&amp;D)：</translation>
    </message>
    <message>
        <source>Header l&amp;ine:</source>
        <translation>表头行(&amp;I)：</translation>
    </message>
    <message>
        <source>The line that names the columns; the lines above it are copied. Set to the lowest value to find it again.</source>
        <translation>列出列名的那一行；其上各行原样复制。调到最小值即重新检测。</translation>
    </message>
    <message>
        <source> (found)</source>
        <translation>（检测到）</translation>
    </message>
    <message>
        <source>Value of %1 for the whole run</source>
        <translation>整个计算的 %1 值</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Column of %1</source>
        <translation>%1 的列</translation>
    </message>
    <message>
        <source>Source of %1</source>
        <translation>%1 的来源</translation>
    </message>
    <message>
        <source>Quantities</source>
        <translation>物理量</translation>
    </message>
    <message>
        <source>Engine of rows without an engine column</source>
        <translation>无机型列时的发动机类型</translation>
    </message>
    <message>
        <source>From the file</source>
        <translation>来自文件</translation>
    </message>
    <message>
        <source>Gasoline</source>
        <translation>汽油机</translation>
    </message>
    <message>
        <source>Diesel</source>
        <translation>柴油机</translation>
    </message>
    <message>
        <source>Columns refused or passed through</source>
        <translation>被拒绝或原样保留的列</translation>
    </message>
    <message>
        <source>Standard &amp;uncertainties</source>
        <translation>标准不确定度(&amp;U)</translation>
    </message>
    <message>
        <source>Standard uncertainties</source>
        <translation>标准不确定度</translation>
    </message>
    <message>
        <source>The same run on the command line:</source>
        <translation>等效的命令行：</translation>
    </message>
    <message>
        <source>The same run on the command line</source>
        <translation>等效的命令行</translation>
    </message>
    <message>
        <source>tab</source>
        <translation>制表符</translation>
    </message>
    <message>
        <source>Found: %1, separator %2, decimal mark %3, header on line %4.</source>
        <translation>检测到：%1，分隔符 %2，小数点 %3，表头在第 %4 行。</translation>
    </message>
    <message>
        <source>column “%1”</source>
        <translation>列“%1”</translation>
    </message>
    <message>
        <source>absent</source>
        <translation>无</translation>
    </message>
    <message>
        <source>“%1”: %2</source>
        <translation>“%1”：%2</translation>
    </message>
    <message>
        <source>As found</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出文件</translation>
    </message>
    <message>
        <source>Sep&amp;arator:</source>
        <translation>分隔符(&amp;A)：</translation>
    </message>
    <message>
        <source>passed through unread</source>
        <translation>原样保留，不读取</translation>
    </message>
    <message>
        <source>the name of %1 with the unit %2, not its own: refused</source>
        <translation>%1 的名称但单位为 %2，不是其单位：拒绝</translation>
    </message>
    <message>
        <source>an expanded uncertainty where %1 takes a standard one: refused</source>
        <translation>扩展不确定度，而 %1 需要标准不确定度：拒绝</translation>
    </message>
    <message>
        <source>%1 a second time, beside “%2”: refused</source>
        <translation>与“%2”重复给出 %1：拒绝</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>UTF-8 with byte-order mark</source>
        <translation>UTF-8（带字节顺序标记）</translation>
    </message>
    <message>
        <source>Found: a workbook, sheet “%1”, header on line %2.</source>
        <translation>检测到：工作簿，工作表“%1”，表头在第 %2 行。</translation>
    </message>
    <message>
        <source>Units on line %1.</source>
        <translation>单位在第 %1 行。</translation>
    </message>
    <message>
        <source>the value for the whole run, %1</source>
        <translation>整个计算的取值 %1</translation>
    </message>
    <message>
        <source>from td, tw and phi</source>
        <translation>由 td、tw 和 phi 计算</translation>
    </message>
    <message>
        <source>the word for %1 in another name, while %1 comes from %2: refused; choose it for %1 or pass it through with —</source>
        <translation>另一名称中含有 %1 的字样，而 %1 已来自 %2：拒绝；可将其选为 %1 的列，或用“—”原样保留</translation>
    </message>
    <message>
        <source>its value for the whole run</source>
        <translation>整个计算的取值</translation>
    </message>
    <message>
        <source>Engine column</source>
        <translation>发动机列</translation>
    </message>
    <message>
        <source>Vh, displacement (L) (&amp;J)</source>
        <translation>Vh，排量（L）(&amp;J)</translation>
    </message>
    <message>
        <source>Pe, power (kW) (&amp;L)</source>
        <translation>Pe，功率（kW）(&amp;L)</translation>
    </message>
    <message>
        <source>td, dry-bulb temperature (°C) (&amp;Y)</source>
        <translation>td，干球温度（°C）(&amp;Y)</translation>
    </message>
    <message>
        <source>tw, wet-bulb temperature (°C) (&amp;Z)</source>
        <translation>tw，湿球温度（°C）(&amp;Z)</translation>
    </message>
    <message>
        <source>phi, relative humidity (%) (&amp;B)</source>
        <translation>phi，相对湿度（%）(&amp;B)</translation>
    </message>
    <message>
        <source>Engine (&amp;K):</source>
        <translation>发动机(&amp;K)：</translation>
    </message>
    <message>
        <source>Where the engine comes from</source>
        <translation>发动机类型的来源</translation>
    </message>
    <message>
        <source>Open to give the inputs&apos; standard uncertainties; the ± U bands and columns come only while the group is open.</source>
        <translation>展开后可填写各输入量的标准不确定度；只有在此组展开时才计算 ± U 列并画出误差带。</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Every setting of this file back to what the file itself says and the program&apos;s defaults.</source>
        <translation>把此文件的所有设置恢复为文件自身所写的内容和程序默认值。</translation>
    </message>
    <message>
        <source>Settings from elsewhere</source>
        <translation>来自其他地方的设置</translation>
    </message>
    <message>
        <source>Use them for this file</source>
        <translation>用于此文件</translation>
    </message>
    <message>
        <source>Do not use them</source>
        <translation>不采用</translation>
    </message>
    <message>
        <source>%1 used: %2. They are not applied to this file unless you take them.</source>
        <translation>%1使用过：%2。除非您选择采用，否则不会用于此文件。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>%1, as the file says</source>
        <translation>%1（文件所写）</translation>
    </message>
    <message>
        <source>%1, as the file&apos;s own lines say.</source>
        <translation>%1，依据文件自身的说明行。</translation>
    </message>
    <message>
        <source>From the file&apos;s engine column; the file names no engine.</source>
        <translation>取自文件的发动机列；文件未注明发动机类型。</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>发动机</translation>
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
    <message>
        <source>V&amp;h, displacement (L)</source>
        <translation>Vh，排量（L）(&amp;H)</translation>
    </message>
    <message>
        <source>Pe, power (kW)</source>
        <translation>Pe，功率（kW）</translation>
    </message>
    <message>
        <source>be, specific fuel consumption (g/(kW·h))</source>
        <translation>be，燃油消耗率（g/(kW·h)）</translation>
    </message>
    <message>
        <source>from td, tw and phi, the calculator window's rule</source>
        <translation>由 td、tw 和 phi 按计算器窗口的规则算出</translation>
    </message>
    <message>
        <source>from td and tw (or phi), the psychrometer rule</source>
        <translation>由 td 和 tw（或 phi）按干湿球公式算出</translation>
    </message>
    <message>
        <source>computed from the other and n</source>
        <translation>由另一个量和 n 算出</translation>
    </message>
    <message>
        <source>Pw from td, tw and phi</source>
        <translation>由 td、tw 和 phi 得出 Pw</translation>
    </message>
    <message>
        <source>Psychrometer rule, the humidity counted once</source>
        <translation>干湿球公式，湿度只计一次</translation>
    </message>
    <message>
        <source>The calculator window's rule</source>
        <translation>计算器窗口的规则</translation>
    </message>
    <message>
        <source>Pw rule</source>
        <translation>Pw 规则</translation>
    </message>
    <message>
        <source>%1 is in %2, which is how %3&apos;s unit %4 saved as Windows-1252 reads as GB18030: choose Windows-1252 under “Encoding”.</source>
        <translation>%1 的单位是 %2，这是 %3 的单位 %4 以 Windows-1252 保存后按 GB18030 读出的样子：请在「编码」中选择 Windows-1252。</translation>
    </message>
    <message>
        <source>The column %1 chosen for %2 is not in the header: choose another in its box.</source>
        <translation>为 %2 选择的列 %1 不在表头中：请在其选择框中另选一列。</translation>
    </message>
    <message>
        <source>The column %1 set to “Not used” under Columns is not in the header.</source>
        <translation>在「列」中设为「不使用」的列 %1 不在表头中。</translation>
    </message>
    <message>
        <source>The column %1 is chosen for %2, which is no quantity of the run: choose one in its box.</source>
        <translation>列 %1 被选作 %2，但它不是本次计算的量：请在其选择框中另选。</translation>
    </message>
    <message>
        <source>line %1: not valid %2; its byte B0 is the ° of Windows-1252 and ISO-8859-1: choose Windows-1252 under “Encoding”</source>
        <translation>第 %1 行：不是有效的 %2；其中的字节 B0 是 Windows-1252 和 ISO-8859-1 的 °：请在「编码」中选择 Windows-1252</translation>
    </message>
    <message>
        <source>line %1: not valid %2, as chosen under “Encoding”; another encoding there may read it</source>
        <translation>第 %1 行：不是「编码」中所选 %2 的有效文本；在那里换一种编码也许能读取</translation>
    </message>
    <message>
        <source>line %1: not valid %2, though the text before it is: GB18030 under “Encoding” reads it as GB18030</source>
        <translation>第 %1 行：不是有效的 %2，而此前的文本是：在「编码」中选择 GB18030 可按 GB18030 读取</translation>
    </message>
    <message>
        <source>line %1: not valid %2: choose another under “Encoding”</source>
        <translation>第 %1 行：不是有效的 %2：请在「编码」中另选一种</translation>
    </message>
</context>
<context>
    <name>curveui::RunListView</name>
    <message>
        <source>waiting to be shown</source>
        <translation>等待显示</translation>
    </message>
    <message>
        <source>correcting…</source>
        <translation>正在校正…</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>no results: %1</source>
        <translation>无结果：%1</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Runs compared</source>
        <translation>比较的运行</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>&amp;Base:</source>
        <translation>基准(&amp;B)：</translation>
    </message>
    <message>
        <source>Base run</source>
        <translation>基准运行</translation>
    </message>
    <message>
        <source>&amp;Remove run</source>
        <translation>移除运行(&amp;R)</translation>
    </message>
</context>
<context>
    <name>curveui::ComparisonModel</name>
    <message>
        <source>Interpolated between the run&apos;s neighbouring speeds</source>
        <translation>在该运行相邻两转速之间插值</translation>
    </message>
</context>
<context>
    <name>curveui::ComparisonView</name>
    <message>
        <source>“%1” has no results: it is left out.</source>
        <translation>“%1”没有结果：未参与比较。</translation>
    </message>
    <message>
        <source>“%1” has no speed within the range of the base “%2”: it is left out of the differences.</source>
        <translation>“%1”没有落在基准“%2”转速范围内的转速：未计入差值。</translation>
    </message>
    <message>
        <source>“%1” gives n = %2 more than once: its later point is compared.</source>
        <translation>“%1”多次给出 n = %2：按后一个点比较。</translation>
    </message>
    <message>
        <source>What the comparison leaves out</source>
        <translation>比较中未计入的内容</translation>
    </message>
    <message>
        <source>Differences at the common speeds</source>
        <translation>共同转速下的差值</translation>
    </message>
    <message>
        <source>The runs share no speed: there is nothing to compare.</source>
        <translation>各运行没有共同转速：无可比较。</translation>
    </message>
    <message>
        <source>Correcting the runs…</source>
        <translation>正在校正各运行…</translation>
    </message>
    <message>
        <source>The base “%1” has no results.</source>
        <translation>基准“%1”没有结果。</translation>
    </message>
    <message>
        <source>Check at least two runs with results to compare them.</source>
        <translation>请勾选至少两个有结果的运行以进行比较。</translation>
    </message>
</context>
<context>
    <name>curveui::OverlayView</name>
    <message>
        <source>Chart of the runs&apos; corrected curves</source>
        <translation>各运行校正曲线图</translation>
    </message>
    <message>
        <source>No run compared has corrected figures yet.</source>
        <translation>参与比较的运行尚无校正结果。</translation>
    </message>
    <message>
        <source>Line %1 of the file</source>
        <translation>文件第 %1 行</translation>
    </message>
</context>
</TS>
