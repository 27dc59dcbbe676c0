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
</context>
</TS>
