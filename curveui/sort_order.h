#pragma once
// The order a sort by one column shows the table's records in: numbers first by value, then
// texts, empty fields last in either direction, ties in the records' order. The keys of a
// million rows are made and sorted on several threads, each a range of the rows, and the
// ranges merged: a result column's fields are corrected again from the kept records as
// they are read (RunRows), about a microsecond a row. A key is one unsigned number with its
// record's index, 12 bytes a row while the sort runs.

#include <atomic>
#include <cstddef>
#include <vector>

#include "run_rows.h"

namespace curveui {

// The first `count` data records of `rows` in the order of their fields `column`, stably;
// empty when `dropped` is set meanwhile. The keys are made on up to `threads` threads,
// this one among them, each a share of the rows; the order does not depend on how many.
std::vector<int> sortedOrder(const RunRows& rows, std::size_t count, std::size_t column,
                             bool descending, const std::atomic<bool>& dropped, unsigned threads);

} // namespace curveui
