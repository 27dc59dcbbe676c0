#include "run_refused.h"

namespace curve {

RunRefused RunRefused::missingSheet(std::string sheet, std::vector<std::string> sheets) {
    RunRefused refused(Kind::MissingSheet,
                       QT_TRANSLATE_NOOP("curve", "the workbook has no sheet %1; it has %2"),
                       {quotedSheet(sheet), quotedSheets(sheets)});
    refused.sheet_ = std::move(sheet);
    refused.sheets_ = std::move(sheets);
    return refused;
}

std::string quotedSheet(const std::string& name) {
    return "'" + name + "'";
}

std::string quotedSheets(const std::vector<std::string>& names) {
    std::vector<std::string> quoted;
    quoted.reserve(names.size());
    for (const std::string& name : names)
        quoted.push_back(quotedSheet(name));
    return listed(quoted);
}

} // namespace curve
