#include "run_settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace curve {

RunOptions RunSettings::runOptions(const RowWords* words) const {
    RunOptions options;
    options.engine = engine;
    options.pwRule = pwRule;
    std::optional<std::string>* targets[kConditions] = {&options.t, &options.P, &options.Pw,
                                                        &options.r, &options.Vh};
    for (std::size_t i = 0; i < kConditions; ++i)
        *targets[i] = conditions[i];
    RunOptions::Uncertainties& u = options.u;
    std::optional<std::string>* uTargets[kUncertainties] = {&u.t,  &u.P, &u.Pw, &u.r, &u.Vh,
                                                            &u.n,  &u.Gf, &u.Pe, &u.Me};
    for (std::size_t i = 0; i < kUncertainties; ++i)
        *uTargets[i] = uncertainties[i];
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
    file.outputWorkbook = workbookNamed(output);
    return file;
}

bool workbookNamed(std::string_view output) {
    if (output.empty() || output == "-")
        return false;
    std::string extension = std::filesystem::path(output).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xlsx";
}

} // namespace curve
