#pragma once

// What a printed document says, as pdftotext reads it back: the tests check the printout by its
// text, not by its pixels.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

namespace orsa::testing {

inline bool pdfToolAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text of a PDF with its layout kept (a table row stays on one line); nothing without the tool.
inline QString pdfText(const QString &path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The printed table row number with its volume and value stands on a line of its own, wherever on
// the page.
inline bool holdsTableRow(const QString &text, int number, int volume, int value) {
    const QRegularExpression line(
        QStringLiteral("(^|\\s)%1\\s+%2\\s+%3(\\s|$)").arg(number).arg(volume).arg(value),
        QRegularExpression::MultilineOption);
    return line.match(text).hasMatch();
}

} // namespace orsa::testing
