#pragma once
// An Excel 97-2003 workbook (.xls, BIFF in an OLE2 compound file) read as a
// table of texts through freexl, by the rules of xlsx_reader.h as far as
// freexl tells them: numbers by their values, dates, date-times and times of
// day as freexl writes them, strings. freexl does not tell a cell's number
// format, so a percentage reads as its fraction. A build without freexl
// refuses .xls with a message that says so.

#include <memory>
#include <string>

#include "xlsx_reader.h"

namespace xlsx {

// The sheet named `sheet`, or the first. Throws curve::InputError, and
// curve::RunRefused for a sheet it does not have.
std::unique_ptr<SheetReader> openXls(std::string bytes, const std::string& sheet);

} // namespace xlsx
