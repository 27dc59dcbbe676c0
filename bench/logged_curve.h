#pragma once
// A long logged run for the benchmarks: 200 sweeps of a thousand speeds each, the
// site in range; with `hotRows`, one row in a thousand at 41 °C, which a report's
// table must print.

#include <string>

inline std::string loggedCurve(int rows, bool hotRows) {
    std::string csv = "n,Gf,Pe,Me,r,t,P,Pw\n";
    for (int i = 0; i < rows; ++i) {
        const int step = i % 1000;
        csv += std::to_string(800 + 2 * step) + "," + std::to_string(10 + step / 40) + "." +
               std::to_string(i % 10) + "," + std::to_string(60 + step / 8) + ".5," +
               std::to_string(700 + i % 90) + ",1." + std::to_string(10 + i % 80) + "," +
               (hotRows && step == 500 ? "41" : std::to_string(20 + i % 15)) + ".4,99." +
               std::to_string(10 + i % 80) + ",1." + std::to_string(50 + i % 40) + "\n";
    }
    return csv;
}
