/*
 * Reads the captions back from the live widgets, found by object name, so the report shows what
 * the window holds and not what a catalogue should have given.
 */
#include "CaptionReport.h"

#include "lang/LanguageSwitch.h"
#include "lang/PoTranslator.h"
#include "mainwindow/logic/MenuTable.h"
#include "ui/CaptionPanel.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace orsa {

namespace {

// A missing label gives an empty text, so its line still appears, as in "title: ".
QString labelText(const QWidget &window, const char *name) {
    const auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

QString line(const QString &name, const QString &text) {
    return name + QLatin1String(": ") + text;
}

} // namespace

QString CaptionReport(const QWidget &window) {
    QStringList lines;
    lines << line(QStringLiteral("language switch"), labelText(window, "LbChangeLang"))
          << line(QStringLiteral("title"), labelText(window, "LblTitle"));
    for (int page = 0; page < PageCount; ++page) {
        const auto *button = window.findChild<TCaptionPanel *>(MenuButtonName(PageId(page)));
        // isHidden() looks at the button's own state; isVisible() would be false for every button
        // as long as the window itself is not shown.
        if (button && !button->isHidden())
            lines << line(QStringLiteral("menu ") + MenuButtonName(PageId(page)), button->caption());
    }
    lines << line(QStringLiteral("status"), labelText(window, "LbStatusBar"));
    const PoTranslator *translator = currentTranslator();
    lines << line(QStringLiteral("catalogue"),
                  translator ? translator->cataloguePath() : QStringLiteral("built-in"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace orsa
