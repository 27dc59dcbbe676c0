#pragma once
// The reading side of fenquar-xls-cells: an Excel 97-2003 workbook opened with
// freexl, its sheet names, the chosen sheet's size and its cells written as
// frames (xls_frames.h) to an output, each number cell's percent format taken
// from the file's records (xls_cell_formats.h). It runs in a process of its own under
// limits, since freexl trusts lengths in the file that a damaged one gets
// wrong; the program that reads the frames checks them.

#include <cstdio>
#include <string>
#include <vector>

namespace xlsx {

// `arguments`: the workbook's path and the sheet's name (empty: the first),
// each as hexadecimal digits of its UTF-8 bytes so that no system's quoting
// rules touch them. Returns the exit code: 0 when every frame was written
// (a refusal is a frame too), 1 when the output failed or the arguments are
// not the two expected.
int writeXlsCells(const std::vector<std::string>& arguments, std::FILE* out);

} // namespace xlsx
