#include "curve_text.h"

#include <QStringList>

#include "batch.h"
#include "canvas.h"
#include "curve_words.h"
#include "words.h"

namespace report {

using draw::qs;
using draw::tr;

namespace {

QString separator() { return tr(words::translate("report", "; ", "between advice items")); }

// One item of the advice, or the text itself when it is none the page knows.
QString adviceItem(const QString& item) {
    const std::string text = item.toStdString();
    if (text == "r below 1")
        return tr(words::translate("report", "r below 1"));
    if (text == "t outside 10 to 40 °C")
        return tr(words::translate("report", "t outside 10 to 40 °C"));
    if (text == "ps outside 80 to 110 kPa")
        return tr(words::translate("report", "ps outside 80 to 110 kPa"));
    if (text == "X outside 0.9 to 1.1")
        return tr(words::translate("report", "X outside 0.9 to 1.1"));
    if (text == batch::kFirstOrderOnly)
        return tr(words::translate("report", "qc near 40 or 65: u_X first-order only"));
    return item;
}

// One failure, "symbol: message", with the calculation's messages in words.
QString errorItem(const QString& item) {
    const qsizetype colon = item.indexOf(QStringLiteral(": "));
    const QString symbol = colon < 0 ? QString() : item.left(colon);
    QString message = colon < 0 ? item : item.mid(colon + 2);
    const std::string text = message.toStdString();
    if (text == batch::kDieselBoostBelowOne)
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
    if (!notes.empty()) {
        for (unsigned a = 0; a < 32; ++a)
            if ((notes.bits() >> a & 1u) != 0 && batch::Advice(a) != batch::Advice::FirstOrderOnly)
                return true;
        return false;
    }
    return !advice.empty() && advice != batch::kFirstOrderOnly;
}

namespace {

QString adviceFromText(const std::string& advice) {
    if (advice.empty())
        return {};
    QStringList items;
    for (const QString& item : qs(advice).split(QStringLiteral("; ")))
        items << adviceItem(item);
    return items.join(separator());
}

QString regimeFromText(const std::string& regime) {
    if (regime == "fixed-low")
        return tr(words::translate("report", "fm fixed, qc below 40"));
    if (regime == "linear")
        return tr(words::translate("report", "fm linear in qc"));
    if (regime == "fixed-high")
        return tr(words::translate("report", "fm fixed, qc above 65"));
    return qs(regime);
}

QString errorFromText(const std::string& error) {
    QStringList items;
    for (const QString& item : qs(error).split(QStringLiteral("; ")))
        items << errorItem(item);
    return items.join(separator());
}

} // namespace

QString adviceText(const Row& row) {
    return row.notes.empty() ? adviceFromText(row.advice) : qs(words::adviceText(row.notes));
}

QString regimeText(const Row& row) {
    return row.rule ? qs(words::regimeText(*row.rule)) : regimeFromText(row.regime);
}

QString errorText(const Row& row) {
    if (row.errors.empty())
        return errorFromText(row.error);
    QStringList items;
    // the window's own messages stay in the CSV as the window says them, so
    // that a run reads its output again; the page has them in its language
    for (const batch::RowError& error : row.errors)
        items << errorFromText(words::errorText(error));
    return items.join(separator());
}

} // namespace report
