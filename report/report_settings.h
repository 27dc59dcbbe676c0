#pragma once
// What a report says beyond its rows and how it is laid out: plain values, so
// that a program can take them as options without the report's drawing.

#include <cstddef>
#include <string>

namespace report {

// What was tested, as the options or the lines above the input's header say;
// each is printed when given.
struct Identification {
    std::string title; // else the input's own title line, else the report's name
    std::string engineModel, engineSerial, maker, fuel, bench, testDate, operatorName, remarks;
};

// How the report is made beyond its rows.
struct Layout {
    std::size_t maxRows = 500; // above it, the table prints every k-th row
    bool detail = false;       // fm and its regime in the table
    bool sortByN = false;      // one line sorted by n, not the sweeps in file order
    int dotsPerInch = 150;     // of a PNG
    bool measured = false;     // a comparison's chart has the measured curves too
};

} // namespace report
