/*
 * Maps each ResultColumn to the name written for it and to the RowResult text it reads. The table
 * is checked at compile time against the header's kResultTexts, so both stay in the enum's order.
 * columnName and resultColumnNamed look up names in that one table. The rest builds a RowError
 * from a calculation fault and joins a row's advice and errors into single texts through a
 * RowWords.
 */
#include "row_result.h"

#include <iterator>

#include "phrased.h"

namespace curve {

namespace {

// In the order of ResultColumn.
struct ResultColumnInfo {
    ResultColumn column;
    std::string_view name;
    std::string RowResult::*text;
};
// Entries must stay in ResultColumn's order, because columnName indexes this array by the enum's
// value rather than searching it.
constexpr ResultColumnInfo kResultColumns[] = {
    {ResultColumn::X, "X", &RowResult::X},
    {ResultColumn::uX, "u_X", &RowResult::uX},
    {ResultColumn::UX, "U_X", &RowResult::UX},
    {ResultColumn::PwUsed, "Pw_used", &RowResult::PwUsed},
    {ResultColumn::psUsed, "ps_used", &RowResult::psUsed},
    {ResultColumn::Pe, "Pe", &RowResult::Pe},
    {ResultColumn::Peo, "Peo", &RowResult::Peo},
    {ResultColumn::UPeo, "U_Peo", &RowResult::UPeo},
    {ResultColumn::Me, "Me", &RowResult::Me},
    {ResultColumn::Meo, "Meo", &RowResult::Meo},
    {ResultColumn::UMeo, "U_Meo", &RowResult::UMeo},
    {ResultColumn::be, "be", &RowResult::be},
    {ResultColumn::beo, "beo", &RowResult::beo},
    {ResultColumn::Ubeo, "U_beo", &RowResult::Ubeo},
    {ResultColumn::fm, "fm", &RowResult::fm},
    {ResultColumn::regime, "regime", &RowResult::regime},
    {ResultColumn::advice, "advice", &RowResult::advice},
    {ResultColumn::error, "error", &RowResult::error},
};
// Compilation fails if an entry is out of the enum's order or points at a different RowResult
// member than kResultTexts does at the same position.
static_assert(std::size(kResultColumns) == std::size(detail::kResultTexts));
static_assert([] {
    for (std::size_t i = 0; i < std::size(kResultColumns); ++i)
        if (kResultColumns[i].column != static_cast<ResultColumn>(i) ||
            kResultColumns[i].text != detail::kResultTexts[i])
            return false;
    return true;
}());

} // namespace

std::string_view columnName(ResultColumn column) {
    return kResultColumns[static_cast<std::size_t>(column)].name;
}

// Exact, case-sensitive match against the written names: "u_X" finds ResultColumn::uX, while "uX"
// or "x" give nullopt.
std::optional<ResultColumn> resultColumnNamed(std::string_view name) {
    for (const ResultColumnInfo& result : kResultColumns)
        if (name == result.name)
            return result.column;
    return std::nullopt;
}

RowError RowError::of(const calc::FloatingPointError& fault, std::optional<Quantity> quantity) {
    RowError error{.quantity = quantity, .cause = Cause::Fault, .fault = fault.fault()};
    // Only a ConversionError carries the field's unreadable text into `detail`; any other fault
    // leaves `detail` empty.
    if (const auto* notANumber = dynamic_cast<const calc::ConversionError*>(&fault))
        error.detail = notANumber->text();
    return error;
}

std::string phrase(const RowWords* words, const char* pattern,
                   const std::vector<std::string>& arguments) {
    // Without words the English pattern is filled in directly, so a run with no RowWords still
    // gets its texts.
    return words ? words->phrase(pattern, arguments) : filledIn(pattern, arguments);
}

std::string adviceText(const AdviceSet& advice, const RowWords& words) {
    std::string s;
    // Advice is walked by its numeric value, so the text follows Advice's order whatever order
    // add() was called in; an empty set gives an empty string.
    for (std::size_t i = 0; i < kAdviceKinds; ++i) {
        if (!advice.has(static_cast<Advice>(i)))
            continue;
        // The separator goes only between items, never before the first or after the last.
        if (!s.empty())
            s += words.adviceSeparator();
        s += words.advice(static_cast<Advice>(i));
    }
    return s;
}

std::string errorText(const std::vector<RowError>& errors, const RowWords& words) {
    std::string s;
    for (const RowError& error : errors) {
        // Errors keep the vector's order, and "; " is used whatever the words' advice separator
        // is.
        if (!s.empty())
            s += "; ";
        s += words.error(error);
    }
    return s;
}

} // namespace curve
