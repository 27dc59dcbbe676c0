#include "curve_text.h"

#include <QStringList>

#include "canvas.h"
#include "curve_words.h"
#include "row_result.h"
#include "shown_text.h"
#include "words.h"

namespace report {

using draw::qs;
using draw::tr;

bool Row::advisedOnConditions() const {
    for (unsigned a = 0; a < curve::kAdviceKinds; ++a)
        if (notes.has(curve::Advice(a)) && curve::Advice(a) != curve::Advice::FirstOrderOnly)
            return true;
    return false;
}

namespace {

QString withQuantity(const curve::RowError& error, const QString& text) {
    if (!error.quantity)
        return text;
    return qs(std::string(curve::symbolOf(*error.quantity))) + QStringLiteral(": ") + text;
}

// The page says the calculation's faults and the diesel warning in its own
// language, where the CSV keeps the calculator window's words; the rest as the
// CSV says them.
QString errorOnPage(const curve::RowError& error) {
    using Cause = curve::RowError::Cause;
    switch (error.cause) {
    case Cause::Fault:
        switch (error.fault) {
        case calc::Fault::NotANumber:
            return withQuantity(
                error, tr(words::translate("report", "'%1' is not a valid floating point value."))
                           .arg(qs(curve::shownText(error.detail))));
        case calc::Fault::InvalidOperation:
            return withQuantity(
                error, tr(words::translate("report", "Invalid floating point operation.")));
        case calc::Fault::DivisionByZero:
            return withQuantity(error,
                                tr(words::translate("report", "Floating point division by zero.")));
        case calc::Fault::Overflow:
            return withQuantity(error, tr(words::translate("report", "Floating point overflow.")));
        }
        break;
    case Cause::DieselBoostBelowOne:
        return withQuantity(
            error,
            tr(words::translate("report", "diesel without charging: r = 1; charged: r > 1")));
    case Cause::UnknownEngine: // no "engine: " before it: the text says what it is
        return tr(words::translate("report", "unknown engine '%1'")).arg(qs(error.detail));
    default:
        break;
    }
    return qs(words::errorText(error));
}

} // namespace

QString adviceText(const Row& row) {
    return qs(words::adviceText(row.notes));
}

QString regimeText(const Row& row) {
    return row.rule ? qs(words::regimeText(*row.rule)) : QString();
}

QString errorText(const Row& row) {
    if (row.errors.empty())
        return qs(row.error); // a row made without the run's values: its text as it is
    QStringList items;
    for (const curve::RowError& error : row.errors)
        items << errorOnPage(error);
    return items.join(tr(words::translate("report", "; ", "between advice items")));
}

} // namespace report
