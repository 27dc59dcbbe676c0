// One concept, fenquar-batch's command line as CLI11 parses it: the run's settings
// registered from the quantity table and read back through
// curve::RunSettings::fromArguments, the files', the report's and the language's, with
// the checks of each option's value. It stays one file because every option, its check
// and its reading back share the one CLI::App being built and its words for a bad value;
// the help text and what the options mean for a run are elsewhere (batch_help,
// batch_command).

#include "batch_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "batch_help.h"
#include "encoding.h"
#include "phrased.h"
#include "platform/platform.h"
#include "quantities.h"
#include "run_names.h"
#include "unit_conversion.h"
#include "words.h"

namespace cli {

// Every message goes to standard error on one line, prefixed with the program's name, so that it
// stays apart from results written to standard output.
void complain(const std::string& message) {
    std::cerr << "fenquar-batch: " << message << '\n';
}

namespace {

// CLI11's complaint about the command line in the catalogue's words. Its kinds
// are few here (no option is required, none excludes another), and its texts
// start with the option's name; our validators' texts are in words already.
std::string commandLineError(const CLI::ParseError& e) {
    const std::string what = e.what();
    // CLI11's text is split at its first ": ". The part before it is taken as the option's name
    // and the part after as the rest. Without ": ", the option is the whole text and the rest is
    // empty, and the checks below that need a colon do not apply.
    const std::size_t colon = what.find(": ");
    const std::string option = what.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : what.substr(colon + 2);
    const auto say = [](const char* pattern, const std::vector<std::string>& arguments) {
        return curve::filledIn(words::translate("batch", pattern), arguments);
    };
    // Plural or singular is chosen by CLI11's own opening words; the rest carries the list of
    // unexpected arguments.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && colon != std::string::npos)
        return say(what.starts_with("The following arguments")
                       ? QT_TRANSLATE_NOOP("batch", "The following arguments were not expected: %1")
                       : QT_TRANSLATE_NOOP("batch", "The following argument was not expected: %1"),
                   {rest});
    // A validation failure's rest is one of this file's validator messages, already translated, so
    // only the option's name is put before it.
    if (dynamic_cast<const CLI::ValidationError*>(&e) && colon != std::string::npos)
        return say(QT_TRANSLATE_NOOP("batch", "%1: %2"), {option, rest});
    // An argument mismatch whose text ends in " missing" is an option given without a value.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && colon != std::string::npos &&
        what.ends_with(" missing"))
        return say(QT_TRANSLATE_NOOP("batch", "%1 needs a value"), {option});
    // a flag given a value, a value that cannot be the option's
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) ||
        dynamic_cast<const CLI::ConversionError*>(&e)) {
        // For a conversion failure such as "Could not convert: --threads = x", the name runs from
        // after the prefix up to " = ", which gives "--threads". Other texts give everything up to
        // the first space, colon or equals sign.
        constexpr std::string_view kConvert = "Could not convert: ";
        const std::string name =
            what.starts_with(kConvert)
                ? what.substr(kConvert.size(), what.find(" = ") - kConvert.size())
                : what.substr(0, what.find_first_of(" :="));
        // Only a name that looks like an option gets the short message; anything else falls
        // through to the general one with CLI11's whole text.
        if (name.starts_with("-"))
            return say(QT_TRANSLATE_NOOP("batch", "%1 does not take this value"), {name});
    }
    return say(QT_TRANSLATE_NOOP("batch", "the command line cannot be read: %1"), {what});
}

// For the tests of an interrupted run: FENQUAR_BATCH_TEST_STOP=STAGE stops the
// program (SIGSTOP) when it gets there, for the test to send it a signal at
// that very point. Stages: "report" (the CSV written, the report's first page

// A validator that takes only the texts `allowed`; `what` says them in words.
CLI::Validator oneOf(std::vector<std::string> allowed, std::string what) {
    // A CLI11 validator accepts by returning an empty string and refuses by returning the message.
    // The match is exact and case-sensitive, and the empty second argument is the validator's
    // description.
    return CLI::Validator(
        [allowed, what](std::string& value) {
            return std::find(allowed.begin(), allowed.end(), value) != allowed.end()
                       ? std::string()
                       : curve::filledIn(words::translate("batch", "%1 is not %2"),
                                         {"'" + value + "'", what});
        },
        "");
}

// digits only, so that what CLI11 then converts is a number in range
CLI::Validator wholeNumber(int least, std::optional<int> most) {
    return CLI::Validator(
        [least, most](std::string& value) {
            // At most nine digits keeps std::stoi within an int, since 999,999,999 is below
            // 2,147,483,647. A sign, a space, a decimal point or an empty value is refused without
            // converting. Leading zeros pass: "007" is 7.
            const bool digits = !value.empty() && value.size() <= 9 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            const int number = digits ? std::stoi(value) : 0;
            // With no upper bound, only the least is checked. For example, --report-dpi 700
            // against 72 to 600 is refused with "'700' is not a whole number from 72 to 600".
            if (digits && number >= least && (!most || number <= *most))
                return std::string();
            return most ? curve::filledIn(
                              words::translate("batch", "%1 is not a whole number "
                                                        "from %2 to %3"),
                              {"'" + value + "'", std::to_string(least), std::to_string(*most)})
                        : curve::filledIn(words::translate("batch", "%1 is not a whole number "
                                                                    "of %2 or more"),
                                          {"'" + value + "'", std::to_string(least)});
        },
        "");
}

bool markedUtf8(const std::string& name) {
    // The comparison ignores case, so utf-8-bom and Utf8-Bom are accepted too. Only the output
    // encoding's validator accepts these names, besides those text::encodingNamed knows.
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper == "UTF-8-BOM" || upper == "UTF8-BOM";
}

// Each quantity's units that --unit converts: "Gf=g/s, Gf=kg/s, ...".
std::string convertibleListed() {
    // Uncertainty rows are skipped; every other quantity adds one SYMBOL=UNIT pair per convertible
    // unit. The same list appears in --unit's help and in its refusal message.
    std::vector<std::string> pairs;
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (info.role != curve::Role::uncertainty)
            for (std::string_view unit : curve::convertibleUnits(info.quantity))
                pairs.push_back(std::string(info.symbol) + "=" + std::string(unit));
    std::string list;
    for (const std::string& pair : pairs)
        list += (list.empty() ? "" : ", ") + pair;
    return list;
}

CLI::Validator convertibleUnit() {
    return CLI::Validator(
        [](std::string& value) {
            // Split at the first '='. Without one, the whole value is looked up as a quantity and
            // then refused by the equals check. The quantity must be known and unitConversion must
            // know the unit for it.
            const std::size_t equals = value.find('=');
            const std::optional<curve::Quantity> quantity =
                curve::quantityNamed(value.substr(0, equals));
            if (equals != std::string::npos && quantity &&
                curve::unitConversion(*quantity, value.substr(equals + 1)))
                return std::string();
            return curve::filledIn(words::translate("batch", "%1 is not a unit converted "
                                                             "exactly; these are: %2"),
                                   {"'" + value + "'", convertibleListed()});
        },
        "");
}

CLI::Validator engineName() {
    return CLI::Validator(
        [](std::string& name) {
            // Which spellings count as an engine is engineNamed's rule; "gasoline|diesel" is only
            // the validator's description.
            return curve::engineNamed(name)
                       ? std::string()
                       : curve::filledIn(words::translate("batch", "%1 is not gasoline or diesel"),
                                         {"'" + name + "'"});
        },
        "gasoline|diesel");
}

CLI::Validator encodingName() {
    return CLI::Validator(
        [](std::string& name) {
            return text::encodingNamed(name)
                       ? std::string()
                       : curve::filledIn(words::translate("batch", "%1 is not UTF-8, GB18030, "
                                                                   "UTF-16LE, UTF-16BE, "
                                                                   "Windows-1252 or ISO-8859-1"),
                                         {"'" + name + "'"});
        },
        "");
}

CLI::Validator outputEncodingName() {
    return CLI::Validator(
        [](std::string& name) {
            // Besides the encodings the input may have, the output also accepts the UTF-8-BOM
            // names that markedUtf8 recognises.
            return text::encodingNamed(name) || markedUtf8(name)
                       ? std::string()
                       : curve::filledIn(words::translate("batch", "%1 is not UTF-8, UTF-8-BOM, "
                                                                   "GB18030, UTF-16LE, UTF-16BE, "
                                                                   "Windows-1252 or ISO-8859-1"),
                                         {"'" + name + "'"});
        },
        "");
}

// The quantities a column may be named for, from the table: the data's and
// the conditions', the engine, then the uncertainties as a range.
std::string quantitiesListed() {
    // The list separator is itself translated, so the punctuation follows the message language.
    const std::string separator = words::translate("curve", ", ", "between the items of a list");
    std::string listed, firstUncertainty, lastUncertainty;
    const auto add = [&](std::string_view item) {
        listed += (listed.empty() ? "" : separator) + std::string(item);
    };
    for (const curve::QuantityInfo& info : curve::quantityTable()) {
        if (info.role == curve::Role::data || info.role == curve::Role::condition)
            add(info.symbol);
        else if (info.role == curve::Role::uncertainty)
            (firstUncertainty.empty() ? firstUncertainty : lastUncertainty) = info.symbol;
    }
    // The engine is put after the data and conditions wherever it stands in the table.
    add(curve::symbolOf(curve::Quantity::engine));
    add(firstUncertainty + " ... " + lastUncertainty);
    return listed;
}

// The options that say the run's settings, each kept as typed until the
// settings read them all at once (curve::RunSettings::fromArguments), so that
// the command line reads them by the rule the curve window writes them by.
class SettingsOptions {
public:
    explicit SettingsOptions(CLI::App& app);
    // Copies are forbidden because the registered lambdas capture this and references into texts_;
    // a copy would keep reading the original's storage.
    SettingsOptions(const SettingsOptions&) = delete;
    SettingsOptions& operator=(const SettingsOptions&) = delete;

    // The options given, in fenquar-batch's argument form.
    std::vector<std::string> given() const;

private:
    // Registers a text option bound to a new string in texts_, records it for given(), and returns
    // the option so that a type name, check or group can be chained on.
    CLI::Option* addText(CLI::App& app, const std::string& name, const std::string& help);
    void addQuantity(CLI::App& app, const curve::QuantityInfo& info);
    void addFileOptions(CLI::App& app);

    // One entry per option that given() can report. The option pointer tells whether it was on the
    // command line, and values reads the bound variable back after parsing.
    struct Registered {
        std::string name;
        CLI::Option* option;
        std::function<std::vector<std::string>()> values;
    };
    std::vector<Registered> registered_;
    // A deque, because emplace_back never moves its earlier elements: the references handed to
    // CLI11 and captured in the lambdas stay valid as more options are added.
    std::deque<std::string> texts_; // where CLI11 writes each text option
    // Stays 0 until --header-line is given. given() reports an option only when its count is
    // nonzero, so this 0 never reaches the settings.
    std::size_t headerLine_ = 0;
    // Bound to the repeatable options --column, --ignore and --unit, one element per occurrence.
    std::vector<std::string> columns_, ignored_, units_;
};

// The order of registration here is the order in which given() lists the options, whatever order
// the command line had them in.
SettingsOptions::SettingsOptions(CLI::App& app) {
    addText(app, "--engine",
            words::translate("batch", "engine type for rows without an engine column"))
        ->type_name("ENGINE")
        ->check(engineName());
    // addQuantity registers only the conditions and the uncertainties; quantities of other roles
    // get no option.
    for (const curve::QuantityInfo& info : curve::quantityTable())
        addQuantity(app, info);
    addFileOptions(app);
    addText(app, "--pw-rule",
            words::translate("batch", "Pw from td, tw, phi: psychrometer (the default: the "
                                      "psychrometer formula with each row's P) or window "
                                      "(the calculator window's helper, which multiplies "
                                      "by phi once more)"))
        ->type_name("RULE")
        ->check(
            oneOf({"psychrometer", "window"}, words::translate("batch", "psychrometer or window")));
    app.add_option("--column", columns_,
                   curve::filledIn(words::translate("batch", "QUANTITY=HEADER: that column gives "
                                                             "the quantity (%1); may be repeated"),
                                   {quantitiesListed()}))
        ->type_name("Q=HEADER")
        ->allow_extra_args(false);
    registered_.push_back({"--column", app.get_option("--column"), [this] { return columns_; }});
    app.add_option(
           "--ignore", ignored_,
           words::translate("batch", "pass the column HEADER through unread; may be repeated"))
        ->type_name("HEADER")
        ->allow_extra_args(false);
    registered_.push_back({"--ignore", app.get_option("--ignore"), [this] { return ignored_; }});
    app.add_option("--unit", units_,
                   curve::filledIn(words::translate("batch", "QUANTITY=UNIT: the quantity's column "
                                                             "is in UNIT and is converted by its "
                                                             "exact factor (%1); may be repeated"),
                                   {convertibleListed()}))
        ->type_name("Q=UNIT")
        ->allow_extra_args(false)
        ->check(convertibleUnit());
    registered_.push_back({"--unit", app.get_option("--unit"), [this] { return units_; }});
}

CLI::Option* SettingsOptions::addText(CLI::App& app, const std::string& name,
                                      const std::string& help) {
    // The new string lives in the deque; CLI11 writes the typed text into it, and the lambda
    // captures a reference to return it later as a one-element list.
    std::string& text = texts_.emplace_back();
    CLI::Option* option = app.add_option(name, text, help);
    registered_.push_back({name, option, [&text] { return std::vector{text}; }});
    return option;
}

// A condition's option with the help its row gives; an uncertainty's in a
// group of their own, with its quantity's symbol and unit.
void SettingsOptions::addQuantity(CLI::App& app, const curve::QuantityInfo& info) {
    // The option's name comes from the quantity table, so each condition or uncertainty has
    // exactly the option the table gives it.
    const std::string name = curve::optionName(info.quantity);
    if (info.role == curve::Role::condition) {
        addText(app, name, words::translate("batch", info.help))->type_name("NUMBER");
    } else if (info.role == curve::Role::uncertainty) {
        // The unit is that of the quantity the uncertainty belongs to. A quantity with an empty
        // unit gets its help without the ", UNIT" part.
        const std::string_view unit = curve::unitOf(info.of);
        addText(app, name,
                curve::filledIn(words::translate("batch", "standard uncertainty of %1"),
                                {std::string(curve::symbolOf(info.of))}) +
                    (unit.empty() ? std::string() : ", " + std::string(unit)))
            ->type_name("U")
            ->group(words::translate("batch", "Uncertainty options (see Uncertainty below)"));
    }
}

void SettingsOptions::addFileOptions(CLI::App& app) {
    addText(app, "--encoding",
            words::translate("batch",
                             "the input's encoding: UTF-8, GB18030 (or GBK), UTF-16LE, UTF-16BE, "
                             "Windows-1252, ISO-8859-1"))
        ->type_name("ENCODING")
        ->check(encodingName());
    addText(app, "--output-encoding",
            words::translate("batch", "the output's, if not the input's; UTF-8-BOM is "
                                      "UTF-8 with the mark spreadsheets need to read it "
                                      "as such"))
        ->type_name("ENCODING")
        ->check(outputEncodingName());
    addText(app, "--sheet",
            words::translate("batch", "the sheet of a workbook to read; the first if not "
                                      "given"))
        ->type_name("NAME");
    // Bound to a number rather than a text. PositiveNumber refuses 0 and negatives, and the value
    // is given back to the settings as its decimal text.
    CLI::Option* headerLine =
        app.add_option("--header-line", headerLine_,
                       words::translate("batch",
                                        "the line (a workbook's row) that names the columns; "
                                        "the lines above it are copied; else the first of "
                                        "the first 50 that names them"))
            ->type_name("N")
            ->check(CLI::PositiveNumber);
    registered_.push_back(
        {"--header-line", headerLine, [this] { return std::vector{std::to_string(headerLine_)}; }});
    // The tab separator can be typed as the word "tab" or as the tab character itself.
    addText(app, "--delimiter", words::translate("batch", "the separator: , ; or tab"))
        ->type_name("SEP")
        ->check(oneOf({",", ";", "tab", "\t"}, words::translate("batch", ", ; or tab")));
    addText(app, "--decimal", words::translate("batch", "the decimal mark of the numbers: . or ,"))
        ->type_name("MARK")
        ->check(oneOf({".", ","}, words::translate("batch", ". or ,")));
}

// Produces name/value pairs for the options actually given, with one pair per value of a repeated
// option. For example, --column t=T --column n=N gives {"--column", "t=T", "--column", "n=N"}.
std::vector<std::string> SettingsOptions::given() const {
    std::vector<std::string> arguments;
    for (const Registered& setting : registered_) {
        if (setting.option->count() == 0)
            continue;
        // values() returns a new vector that lives through the loop, so its strings can be moved
        // out.
        for (std::string& value : setting.values()) {
            arguments.push_back(setting.name);
            arguments.push_back(std::move(value));
        }
    }
    return arguments;
}

// Must run before the options are added: option_defaults only applies its translated group to
// options registered after it. parseCommandLine calls it before any option.
void describe(CLI::App& app) {
    app.footer(batchFooter());
    app.get_formatter()->label("OPTIONS", words::translate("batch", "OPTIONS"));
    app.get_formatter()->label("Positionals", words::translate("batch", "Positionals"));
    app.option_defaults()->group(words::translate("batch", "Options"));
    app.get_formatter()->label("Usage", words::translate("batch", "Usage"));
    app.get_formatter()->label("REQUIRED", words::translate("batch", "REQUIRED"));
    app.set_help_flag("-h,--help", words::translate("batch", "Print this help message and exit"));
    // The version text is joined with FENQUAR_VERSION at compile time.
    app.set_version_flag("--version", "fenquar-batch " FENQUAR_VERSION,
                         words::translate("batch", "Display program version information and exit"));
}

void addFiles(CLI::App& app, BatchRequest& request) {
    // A positional option: when no file is named, request.input keeps its default, which the help
    // says means standard input.
    app.add_option("input", request.input,
                   words::translate("batch", "CSV file or .xlsx workbook to correct; - or "
                                             "nothing reads standard input"))
        ->type_name("FILE");
    app.add_option("-o,--output", request.output,
                   words::translate("batch", "where to write the result; - is standard output; "
                                             "a name ending in .xlsx gets a workbook"))
        ->type_name("FILE");
}

// The report's file and language, and the program's language (chosen before
// the help is put together; here to be listed and checked).
void addLanguages(CLI::App& app, std::string& reportPath, std::string& reportLanguage,
                  std::string& language) {
    // Only the report's path is taken here; whether a .pdf, .svg or .png report is written is left
    // to what reads reportPath.
    app.add_option(
           "--report", reportPath,
           words::translate("batch",
                            "also write the run's report, A4: a .pdf file, or the pages as .svg or "
                            ".png files (the first under FILE, the others numbered beside it)"))
        ->type_name("FILE");
    // Checked against exactly "zh" or "en"; parseCommandLine then turns the text into
    // reportInEnglish.
    app.add_option(
           "--report-language", reportLanguage,
           words::translate("batch",
                            "the report's language: zh (Simplified Chinese, the default) or en"))
        ->type_name("LANG")
        ->check(oneOf({"zh", "en"}, words::translate("batch", "zh or en")));
    // Parsed and checked here only, so that it is listed in the help and refused when wrong; the
    // language itself is chosen before this help is built.
    app.add_option(
           "--language", language,
           words::translate("batch",
                            "the language of the help, the messages and the advice: zh (Simplified "
                            "Chinese) or en; by default that of the locale"))
        ->type_name("LANG")
        ->check(oneOf({"zh", "en"}, words::translate("batch", "zh or en")));
}

// what was tested, for the report's header; a key: value block above the
// input's header gives the same, and these win over it
void addIdentification(CLI::App& app, report::Identification& identification) {
    // Each entry ties an option's name to the Identification field it fills. The help stays
    // untranslated in the table and is translated as the option is registered.
    const struct {
        const char* name;
        std::string* field;
        const char* help;
    } identificationOptions[] = {
        {"--title", &identification.title,
         QT_TRANSLATE_NOOP("batch", "the report's title; else the input's title line")},
        {"--engine-model", &identification.engineModel,
         QT_TRANSLATE_NOOP("batch", "the engine model tested, for the report")},
        {"--engine-serial", &identification.engineSerial,
         QT_TRANSLATE_NOOP("batch", "the engine's serial number, for the report")},
        {"--maker", &identification.maker,
         QT_TRANSLATE_NOOP("batch", "the engine's maker, for the report")},
        {"--fuel", &identification.fuel,
         QT_TRANSLATE_NOOP("batch", "the fuel used, for the report")},
        {"--bench", &identification.bench,
         QT_TRANSLATE_NOOP("batch", "the test bench, for the report")},
        {"--test-date", &identification.testDate,
         QT_TRANSLATE_NOOP("batch", "the date of the test, for the report")},
        {"--operator", &identification.operatorName,
         QT_TRANSLATE_NOOP("batch", "who ran the test, for the report")},
        {"--remarks", &identification.remarks,
         QT_TRANSLATE_NOOP("batch", "remarks printed in the report's header")},
    };
    for (const auto& option : identificationOptions)
        app.add_option(option.name, *option.field, words::translate("batch", option.help))
            ->type_name("TEXT");
}

void addLayout(CLI::App& app, report::Layout& reportLayout, std::string& reportSort) {
    // Bounded below by 1 only, so any positive row count is accepted.
    app.add_option("--report-max-rows", reportLayout.maxRows,
                   words::translate("batch", "above this many rows the report's table prints "
                                             "every k-th row (the chart draws them all); "
                                             "default 500"))
        ->type_name("N")
        ->check(wholeNumber(1, std::nullopt));
    app.add_flag("--report-detail", reportLayout.detail,
                 words::translate("batch", "the report's table also shows fm and its regime"));
    app.add_option("--report-sort", reportSort,
                   words::translate("batch", "the report's chart: file (each sweep a line of its "
                                             "own, the default) or n (one line sorted by speed)"))
        ->type_name("ORDER")
        ->check(oneOf({"file", "n"}, words::translate("batch", "file or n")));
    app.add_flag("--report-measured", reportLayout.measured,
                 words::translate("batch", "with --compare: the report's chart has the measured "
                                           "curves beside the corrected ones"));
    // The check keeps the PNG resolution between 72 and 600 dots per inch.
    app.add_option("--report-dpi", reportLayout.dotsPerInch,
                   words::translate("batch", "the resolution of a PNG report; default 150"))
        ->type_name("DPI")
        ->check(wholeNumber(72, 600));
}

// The settings the given options say; a --column without its = is said here.
std::optional<curve::RunSettings> settingsOf(const std::vector<std::string>& given) {
    // Only a --column without '=' gets a message of its own; any other ArgumentError is reported
    // with its own text in the general wording.
    try {
        return curve::RunSettings::fromArguments(given);
    } catch (const curve::ArgumentError& e) {
        if (e.kind() == curve::ArgumentError::Kind::mappingWithoutEquals)
            complain(curve::filledIn(
                words::translate("batch", "--column %1: write QUANTITY=HEADER, as in --column t=T"),
                {e.argument()}));
        else // the options' checks let no other through
            complain(curve::filledIn(
                words::translate("batch", "the command line cannot be read: %1"), {e.what()}));
        return std::nullopt;
    }
}

// A file of --compare with its own options after its name, each as
// ::OPTION=VALUE (after.csv::t=38::Vh=2.0): the file, and the options as
// arguments. A name that is a file as it stands is only that.
std::optional<std::pair<std::string, std::vector<std::string>>>
splitComparedFile(const std::string& given) {
    // Splits a --compare argument at "::". For example, "after.csv::t=38::Vh=2.0" gives the file
    // "after.csv" and {"--t", "38", "--Vh", "2.0"}.
    constexpr std::string_view kBetween = "::";
    std::error_code ignoredError;
    std::size_t at = given.find(kBetween);
    // When a file of exactly the given name exists, its "::" is part of the name and no options
    // are split off.
    if (at == std::string::npos || std::filesystem::exists(platform::pathOf(given), ignoredError))
        return std::pair{given, std::vector<std::string>{}};
    std::pair<std::string, std::vector<std::string>> split{given.substr(0, at), {}};
    while (at != std::string::npos) {
        const std::size_t from = at + kBetween.size();
        at = given.find(kBetween, from);
        // Each option runs to the next "::" or, when none is left, to the end (npos as the
        // length).
        const std::string option = given.substr(from, at == std::string::npos ? at : at - from);
        const std::size_t equals = option.find('=');
        // A leading '=' (an empty option name, as in "::=5") and a missing '=' (as in "::t" or a
        // trailing "::") are both refused for the whole argument.
        if (equals == 0 || equals == std::string::npos) {
            complain(curve::filledIn(words::translate("batch",
                                                      "%1: give each of a file's own options as "
                                                      "::OPTION=VALUE after its name, as in "
                                                      "after.csv::t=38::Vh=2.0"),
                                     {"'" + given + "'"}));
            return std::nullopt;
        }
        // Only the first '=' separates name from value, so "::column=t=X" becomes --column with
        // the value "t=X".
        split.second.push_back("--" + option.substr(0, equals));
        split.second.push_back(option.substr(equals + 1));
    }
    return split;
}

// The settings of one compared file: its own options, checked as the command
// line's are, in place of the command line's of the same names.
std::optional<curve::RunSettings> settingsOfFile(const std::string& file,
                                                 std::vector<std::string> own,
                                                 const SettingsOptions& common) {
    // A separate App with only the settings options, so a file may have only those; report,
    // language and file options are unknown here.
    CLI::App app{"", "fenquar-batch"};
    // Called without arguments, this removes the help flag, so "::help=..." is refused as an
    // unknown option.
    app.set_help_flag(); // a file's own options are its settings only
    const SettingsOptions options(app);
    // own holds name/value pairs, so only the even positions are option names to check.
    for (std::size_t i = 0; i < own.size(); i += 2)
        if (!app.get_option_no_throw(own[i])) {
            complain(curve::filledIn(
                words::translate("batch", "%1: %2 is not one of the options a file may have "
                                          "of its own (those of the conditions, "
                                          "uncertainties, columns and reading)"),
                {"'" + file + "'", own[i].substr(2)}));
            return std::nullopt;
        }
    // CLI11 takes the first argument as the program's name and skips it, so one is put in front.
    own.insert(own.begin(), "fenquar-batch");
    // The pointers point into own's strings and stay valid because own is not changed before
    // parse.
    std::vector<char*> pointers;
    for (std::string& argument : own)
        pointers.push_back(argument.data());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& e) {
        complain(curve::filledIn(words::translate("batch", "%1: %2"),
                                 {"'" + file + "'", commandLineError(e)}));
        return std::nullopt;
    }
    const std::vector<std::string> mine = options.given();
    std::vector<std::string> merged;
    const std::vector<std::string> theirs = common.given();
    // A common option is dropped when the file gives any option of the same name. Every pair of
    // that name goes: common --column t=T and --column n=N both give way to a file's ::column=t=X.
    for (std::size_t i = 0; i + 1 < theirs.size(); i += 2) {
        bool replaced = false;
        for (std::size_t j = 0; j + 1 < mine.size(); j += 2)
            replaced = replaced || mine[j] == theirs[i];
        if (!replaced)
            merged.insert(merged.end(), {theirs[i], theirs[i + 1]});
    }
    // The file's own options come after the kept common ones. For example, common --t 25 --Vh 6.5
    // with the file's ::t=38 becomes --Vh 6.5 --t 38.
    merged.insert(merged.end(), mine.begin(), mine.end());
    return settingsOf(merged);
}

// --compare's files with their settings, the base first; none when one is
// refused (said on standard error).
std::optional<std::vector<ComparedFile>> comparedFiles(const std::vector<std::string>& given,
                                                       const SettingsOptions& common) {
    // Fewer than two files cannot be compared, so the request is refused before any file is looked
    // at.
    if (given.size() < 2) {
        complain(words::translate("batch", "--compare needs the base file and at least one "
                                           "other: --compare BASE OTHER ..."));
        return std::nullopt;
    }
    std::vector<ComparedFile> files;
    for (const std::string& argument : given) {
        const auto split = splitComparedFile(argument);
        if (!split)
            return std::nullopt;
        // Standard input is refused among the compared files because each is read as a file of its
        // own.
        if (split->first == "-") {
            complain(words::translate("batch", "--compare reads files; standard input cannot "
                                               "be one of them"));
            return std::nullopt;
        }
        std::optional<curve::RunSettings> settings =
            settingsOfFile(split->first, split->second, common);
        if (!settings)
            return std::nullopt;
        // The display name is left empty here and filled in below, once every file's path is
        // known.
        files.push_back({split->first, {}, std::move(*settings)});
    }
    std::vector<std::string> paths;
    for (const ComparedFile& file : files)
        paths.push_back(file.path);
    // curve::runNames gets the paths and the arguments as typed; the names are given back to the
    // files by position, base first.
    const std::vector<std::string> names = curve::runNames(paths, given);
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i].name = names[i];
    return files;
}

} // namespace

// arguments is a copy owned by this call, and CLI11 reads it through these pointers as argv,
// taking the first element as the program's name.
ParsedCommandLine parseCommandLine(std::vector<std::string> arguments) {
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments)
        argumentPointers.push_back(argument.data());
    // The description and every help text are translated as the App is built, so the language must
    // already be chosen when this runs.
    CLI::App app{batchDescription(), "fenquar-batch"};
    describe(app);
    BatchRequest request;
    addFiles(app, request);
    // what the options ask, as the run's settings; they become the corrector's
    // options by the rule the curve window follows too
    const SettingsOptions settings(app);
    // Defaults hold when the options are not given: the report in Chinese and the chart in file
    // order. languageName is read here only to be checked.
    std::string reportLanguage = "zh", languageName, reportSort = "file";
    addLanguages(app, request.reportPath, reportLanguage, languageName);
    addIdentification(app, request.identification);
    addLayout(app, request.reportLayout, reportSort);
    std::vector<std::string> compared;
    app.add_option("--compare", compared,
                   words::translate("batch", "compare runs side by side: the base file, then "
                                             "the others, each corrected as a single run; a "
                                             "file's own options follow its name as "
                                             "::OPTION=VALUE (see Comparing runs below)"))
        ->type_name("BASE OTHER");
    app.add_option("--threads", request.threads,
                   words::translate("batch", "the threads that correct the rows; the output is "
                                             "the same for any number; default: the cores, at "
                                             "most 4"))
        ->type_name("N")
        ->check(wholeNumber(1, 64));
    try {
        app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
    } catch (const CLI::ParseError& e) {
        // --help and --version come through here too, with a zero code
        if (e.get_exit_code() == 0)
            return {std::nullopt, app.exit(e) == 0 ? kAllRowsCorrected : kCannotRun};
        // Any other parse failure is reported in the catalogue's words, followed by a hint to use
        // --help, and ends with kCannotRun.
        complain(commandLineError(e));
        std::cerr << words::translate("batch", "Run with --help for more information.") << '\n';
        return {std::nullopt, kCannotRun};
    }
    request.reportLayout.sortByN = reportSort == "n";
    request.reportInEnglish = reportLanguage == "en";
    // The command line's settings are read even with --compare; each compared file then merges its
    // own options over the same common options.
    std::optional<curve::RunSettings> read = settingsOf(settings.given());
    if (!read)
        return {std::nullopt, kCannotRun};
    request.settings = std::move(*read);
    if (app.get_option("--compare")->count() > 0) {
        // With --compare every file must follow it, so a positional input beside it is refused.
        if (app.get_option("input")->count() > 0) {
            complain(words::translate("batch", "with --compare, name every file after it: "
                                               "--compare BASE OTHER ..."));
            return {std::nullopt, kCannotRun};
        }
        std::optional<std::vector<ComparedFile>> files = comparedFiles(compared, settings);
        if (!files)
            return {std::nullopt, kCannotRun};
        request.compared = std::move(*files);
    }
    // A full request with kAllRowsCorrected tells the caller to go on and run; every refusal above
    // returns no request and kCannotRun.
    return {std::move(request), kAllRowsCorrected};
}

} // namespace cli
