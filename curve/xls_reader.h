#pragma once
// An Excel 97-2003 workbook (.xls, BIFF in an OLE2 compound file) read as a
// table of texts by fenquar-xls-cells in a process of its own (xls_cells.h,
// xls_reading.h), by the rules of xlsx_reader.h as far as freexl tells them:
// numbers by their values, dates, date-times and times of day as freexl
// writes them, strings; a percentage as that many percent, its format read by
// the reading program from the file's records (xls_cell_formats.h), since
// freexl does not tell it. The reading program's frames are checked
// here (bounded, in order, inside the sheet); one that crashes, runs over its
// limits, hangs or writes garbage is a refusal, and is killed and reaped on
// every way out. A build without freexl refuses .xls with a message that says so.

#include <memory>
#include <string>

#include "xls_reading.h"
#include "xlsx_reader.h"

namespace xlsx {

// The sheet named `sheet`, or the first. Throws curve::InputError,
// curve::RunRefused for a sheet it does not have, curve::Stopped when
// `reading.goOn` says so.
std::unique_ptr<SheetReader> openXls(std::string bytes, const std::string& sheet,
                                     const XlsReading& reading);

} // namespace xlsx
