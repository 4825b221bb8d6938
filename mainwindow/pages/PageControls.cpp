#include "PageControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QSpinBox>

namespace orsa {

namespace {

const QColor kItemBackground(242, 242, 242);
const QColor kSelectedBackground(128, 128, 128);
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatRateMs = 100;

class UpDownRepeatStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
            return kRepeatDelayMs;
        if (hint == SH_SpinBox_ClickAutoRepeatRate)
            return kRepeatRateMs;
        // All other hints go on to the base style, so the editor otherwise looks and behaves as
        // before.
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The style sheet with its text colour replaced by the given one.
QString withTextColour(QString sheet, const QColor &colour) {
    // The property must stand at the start or after a semicolon, so "background-color" is left
    // alone. For "font-size: 20px; color: red;" the match is "; color: red;", and the kept group
    // puts the first semicolon back before the new colour is added.
    static const QRegularExpression textColour(QStringLiteral("(^|;)\\s*color\\s*:[^;]*;?"));
    sheet.replace(textColour, QStringLiteral("\\1"));
    if (!sheet.isEmpty() && !sheet.trimmed().endsWith(QLatin1Char(';')))
        sheet += QLatin1Char(';');
    return sheet + QStringLiteral(" color: %1;").arg(colour.name());
}

} // namespace

void TListItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    // An item under the mouse is painted like a selected one.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    painter->save();
    painter->fillRect(option.rect, selected ? kSelectedBackground : kItemBackground);
    painter->setPen(selected ? Qt::white : Qt::black);
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void StyleDrawnList(QComboBox *list) {
    list->setEditable(false);
    list->setItemDelegate(new TListItemDelegate(list));
    QPalette palette = list->palette();
    for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, kItemBackground);
    for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, Qt::black);
    palette.setColor(QPalette::Highlight, kSelectedBackground);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    list->setPalette(palette);
    // The drop-down list is a separate widget, so it is given the palette as well.
    list->view()->setPalette(palette);
}

void SetUpUpDown(QSpinBox *editor, int minimum, int maximum, int value) {
    auto *style = new UpDownRepeatStyle;
    // setStyle() does not take ownership; as a child of the editor the style is deleted along with
    // it.
    style->setParent(editor);
    editor->setStyle(style);
    editor->setRange(minimum, maximum);
    editor->setSingleStep(1);
    editor->setAlignment(Qt::AlignCenter);
    editor->setValue(value);
}

void SetTextColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
    // A style sheet's colour outranks the palette's.
    if (!widget->styleSheet().isEmpty())
        widget->setStyleSheet(withTextColour(widget->styleSheet(), colour));
}

QColor StaleReadingColour() {
    return QColor(200, 200, 200);
}

} // namespace orsa
