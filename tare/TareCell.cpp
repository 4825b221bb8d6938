/*
 * Decides whether a cell's text is a number the sensor can store and words the complaint when it
 * is not. checkTareNumber does the parsing; the parse, export and column checks build on its
 * result, and only checkTareCell adds the column's own limit. The text functions take a problem
 * already found, by these checks or by a comparison of rows, and choose the wording by column.
 * Nothing here keeps state.
 */
#include "TareCell.h"

#include "TareTable.h"
#include "codec/Codecs.h"
#include "files/Outcome.h"

#include <QCoreApplication>

namespace orsa {

namespace {

constexpr QChar kBackspace{8};

// QChar::isDigit() would also accept digits of other scripts, for which subtracting u'0' gives no
// digit value.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// NotRising is not a result of the checks in this file, as it needs the row before; a caller that
// compares rows passes it in with that row's text. None gives an empty string.
QString volumeProblemText(TareCellProblem problem, const QString &cell, const QString &previous) {
    const QString text = quotedValue(cell);
    switch (problem) {
    case TareCellProblem::Missing:
        return QCoreApplication::translate("TareCell", "нет объёма");
    case TareCellProblem::NotNumber:
        // One arg call: a cell's own "%2" must stay as it is.
        return QCoreApplication::translate("TareCell", "объём «%1» — не целое число от 0 до %2")
            .arg(text, QString::number(kMaxTableVolume));
    case TareCellProblem::TooLarge:
        return QCoreApplication::translate("TareCell",
                                           "объём %1 больше %2 л: такую строку датчик считает пустой")
            .arg(text, QString::number(kMaxTableVolume));
    case TareCellProblem::NotRising:
        return QCoreApplication::translate("TareCell", "объём %1 не больше объёма строки выше (%2)")
            .arg(text, previous);
    case TareCellProblem::None:
        break;
    }
    return {};
}

QString valueProblemText(TareCellProblem problem, const QString &cell, const QString &previous) {
    const QString text = quotedValue(cell);
    switch (problem) {
    case TareCellProblem::Missing:
        return QCoreApplication::translate("TareCell", "нет значения датчика");
    case TareCellProblem::NotNumber:
        return QCoreApplication::translate("TareCell", "значение датчика «%1» — не целое число от 0 до 65535")
            .arg(text);
    case TareCellProblem::TooLarge:
        return QCoreApplication::translate("TareCell", "значение датчика %1 больше 65535").arg(text);
    case TareCellProblem::NotRising:
        return QCoreApplication::translate("TareCell",
                                           "значение датчика %1 не больше значения строки выше (%2)")
            .arg(text, previous);
    case TareCellProblem::None:
        break;
    }
    return {};
}

} // namespace

// Any column but the volume gets the full 16-bit range.
int tareColumnLimit(int column) {
    return column == TareColVolume ? int{kMaxTableVolume} : kTareMaxNumber;
}

TareNumber checkTareNumber(const QString &text) {
    if (text.isEmpty())
        return {TareCellProblem::Missing};
    // The whole text is tested before any digit is added up, so "70000x" is NotNumber and not
    // TooLarge. Signs and spaces fail as well: nothing is trimmed.
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return {TareCellProblem::NotNumber};
    // The limit is tested after every digit, so the sum reaches at most 65535 * 10 + 9 = 655359
    // and cannot overflow, however long the text is. Leading zeros do no harm: "00012" is 12.
    int number = 0;
    for (QChar c : text) {
        number = number * 10 + (c.unicode() - u'0');
        if (number > kTareMaxNumber)
            return {TareCellProblem::TooLarge};
    }
    return {TareCellProblem::None, static_cast<uint16_t>(number)};
}

std::optional<uint16_t> parseTareNumber(const QString &text) {
    const TareNumber number = checkTareNumber(text);
    if (!number.ok())
        return std::nullopt;
    return number.value;
}

// A volume of "60000" passes the 16-bit check but not the column's limit, and comes back as
// TooLarge with value 0; the same text is accepted as a sensor value.
TareNumber checkTareCell(int column, const QString &text) {
    const TareNumber number = checkTareNumber(text);
    if (number.ok() && number.value > tareColumnLimit(column))
        return {TareCellProblem::TooLarge};
    return number;
}

// Relies on value staying 0 in a failed result. The column is not known here: "60000" gives 60000
// even for a volume, while "70000" gives 0.
uint16_t tareExportNumber(const QString &text) {
    return checkTareNumber(text).value;
}

bool isTareKeyAccepted(QChar key) {
    return key == kBackspace || isAsciiDigit(key);
}

QString tareCellProblemText(TareCellProblem problem, int column, const QString &text,
                            const QString &previous) {
    return column == TareColVolume ? volumeProblemText(problem, text, previous)
                                   : valueProblemText(problem, text, previous);
}

QString tareRowText(int row) {
    return QCoreApplication::translate("TareCell", "строка %1").arg(row);
}

QString tareRowProblemText(int row, TareCellProblem problem, int column, const QString &text,
                           const QString &previous) {
    return tareRowText(row) + QStringLiteral(": ") + tareCellProblemText(problem, column, text, previous);
}

} // namespace orsa
