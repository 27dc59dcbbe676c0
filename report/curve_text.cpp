#include "curve_text.h"

#include <QStringList>

#include "row_result.h"
#include "canvas.h"
#include "curve_words.h"
#include "words.h"

namespace report {

using draw::qs;
using draw::tr;

namespace {

QString separator() { return tr(words::translate("report", "; ", "between advice items")); }

// One failure, "symbol: message", with the calculation's messages in words.
QString errorItem(const QString& item) {
    const qsizetype colon = item.indexOf(QStringLiteral(": "));
    const QString symbol = colon < 0 ? QString() : item.left(colon);
    QString message = colon < 0 ? item : item.mid(colon + 2);
    const std::string text = message.toStdString();
    if (text == curve::kDieselBoostBelowOne)
        message = tr(words::translate("report", "diesel without charging: r = 1; charged: r > 1"));
    else if (text == "Invalid floating point operation.")
        message = tr(words::translate("report", "Invalid floating point operation."));
    else if (text == "Floating point division by zero.")
        message = tr(words::translate("report", "Floating point division by zero."));
    else if (text == "Floating point overflow.")
        message = tr(words::translate("report", "Floating point overflow."));
    else if (message.startsWith(QLatin1Char('\'')) &&
             message.endsWith(QStringLiteral("' is not a valid floating point value."))) {
        const QString value = message.mid(1, message.size() - 39);
        message = tr(words::translate("report", "'%1' is not a valid floating point value."))
                      .arg(value);
    } else if (message.startsWith(QStringLiteral("unknown engine '"))) {
        const qsizetype end = message.lastIndexOf(QStringLiteral("' ("));
        if (end > 16)
            message = tr(words::translate("report", "unknown engine '%1'")).arg(message.mid(16, end - 16));
    }
    if (symbol == QStringLiteral("engine"))
        return message;
    return symbol.isEmpty() ? message : symbol + QStringLiteral(": ") + message;
}

} // namespace

bool Row::advisedOnConditions() const {
    for (unsigned a = 0; a < curve::kAdviceKinds; ++a)
        if (notes.has(curve::Advice(a)) && curve::Advice(a) != curve::Advice::FirstOrderOnly)
            return true;
    return false;
}

namespace {

QString errorFromText(const std::string& error) {
    QStringList items;
    for (const QString& item : qs(error).split(QStringLiteral("; ")))
        items << errorItem(item);
    return items.join(separator());
}

} // namespace

QString adviceText(const Row& row) { return qs(words::adviceText(row.notes)); }

QString regimeText(const Row& row) {
    return row.rule ? qs(words::regimeText(*row.rule)) : QString();
}

QString errorText(const Row& row) {
    if (row.errors.empty())
        return errorFromText(row.error);
    QStringList items;
    // the window's own messages stay in the CSV as the window says them, so
    // that a run reads its output again; the page has them in its language
    for (const curve::RowError& error : row.errors)
        items << errorFromText(words::errorText(error));
    return items.join(separator());
}

} // namespace report
