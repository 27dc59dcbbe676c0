/*
 * Copies one RunSettings value field by field into the corrector's RunOptions and FileOptions, and
 * judges an output name by its lower-cased extension. An .xlsx name makes the file options write a
 * workbook; an .xls or .ods name is refused with RunRefused.
 */
#include "run_settings.h"
#include "run_refused.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace curve {

RunOptions RunSettings::runOptions(const RowWords* words) const {
    RunOptions options;
    options.engine = engine;
    options.pwRule = pwRule;
    options.values = values;
    options.columns = columns;
    options.ignored = ignored;
    options.words = words;
    return options;
}

FileOptions RunSettings::fileOptions(std::string_view output) const {
    FileOptions file;
    file.encoding = encoding;
    file.outputEncoding = outputEncoding;
    file.outputByteOrderMark = outputByteOrderMark;
    file.separator = separator;
    file.decimalMark = decimalMark;
    file.headerLine = headerLine;
    file.sheet = sheet;
    // The name alone decides: "out.XLSX" gives true, while "-" or an empty name gives false.
    file.outputWorkbook = workbookNamed(output);
    return file;
}

namespace {

std::string lowerExtension(std::string_view output) {
    // Standard output and an empty name have no extension, so neither is a workbook nor refused.
    if (output.empty() || output == "-")
        return {};
    std::string extension = std::filesystem::path(output).extension().string();
    // Lower-cased through unsigned char, so ".XLS" or ".Xlsx" meets the checks below.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool workbookNamed(std::string_view output) {
    return lowerExtension(output) == ".xlsx";
}

void checkOutputName(std::string_view output) {
    const std::string extension = lowerExtension(output);
    if (extension == ".xls" || extension == ".ods")
        throw RunRefused(QT_TRANSLATE_NOOP("curve", "cannot write %1: a %2 file is read, never "
                                                    "written; the output is a .csv or .txt text "
                                                    "or an .xlsx workbook"),
                         {"'" + std::string(output) + "'", extension});
}

} // namespace curve
