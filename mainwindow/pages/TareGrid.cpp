#include "TareGrid.h"

#include "tare/TareCell.h"
#include "tare/model/TareTableModel.h"
#include "ui/Look.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

namespace orsa {

namespace {

constexpr int kColumnWidths[] = {43, 96, 96};
constexpr int kCellFontPx = 16;
constexpr int kTitleFontPx = 13;
constexpr int kTitleHeight = 40;
constexpr int kRowHeight = 24;

// Keys that move or end the editing rather than type: they never reach a cell as text.
bool isEditingKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

TareTitleProxy::TareTitleProxy(QObject *parent) : QIdentityProxyModel(parent) {}

void TareTitleProxy::setTitle(int column, const QString &title) {
    m_titles.insert(column, title);
    // The header repaints a title on this signal; changing the hash alone would leave the old text
    // on screen.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TareTitleProxy::clearTitles() {
    m_titles.clear();
    // Without columns the last section would be -1, which is no valid range for the signal.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Only the displayed text is replaced; font, alignment and other roles still come from the source
// model.
QVariant TareTitleProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_titles.contains(section))
        return m_titles.value(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

TareKeyFilter::TareKeyFilter(std::function<void()> keyTyped, QObject *parent)
    : QObject(parent), m_keyTyped(std::move(keyTyped)) {}

bool TareKeyFilter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrows and bare modifiers carry no text, and Enter, Tab or Escape must still reach the
    // editing code, so they pass without counting as typing.
    if (key->text().isEmpty() || isEditingKey(key->key()))
        return false;
    // Called before the key is judged, so a refused letter also counts as typed. Returning true
    // afterwards drops the key.
    m_keyTyped();
    return !isTareKeyAccepted(key->text().front());
}

TareCellDelegate::TareCellDelegate(const TareTableModel &model, TareKeyFilter *keys, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_keys(keys) {}

void TareCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    // The mark wins over the selection colour: a refused write makes that cell the current one.
    if (!m_model.isMarkedCell(index.row() + 1, index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, QColor::fromRgb(kTareMarkedCellRgb));
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QWidget *TareCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setAlignment(Qt::AlignCenter);
    // One filter serves all editors; it must outlive them, as the delegate keeps a plain pointer
    // to it.
    if (editor)
        editor->installEventFilter(m_keys);
    return editor;
}

TareAutoAppend::TareAutoAppend(QTableView *view, TareTableModel &model)
    : QObject(view), m_view(view), m_model(model) {}

bool TareAutoAppend::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        const QModelIndex current = m_view->currentIndex();
        // The row is added before the view handles the key. With 5 rows and row 4 current, row 5
        // exists by the time Down moves the cell, so the cursor lands in it.
        if (current.isValid() && current.row() == m_view->model()->rowCount() - 1)
            m_model.appendEmptyRow();
    }
    // The key is passed on even after an append; swallowing it would leave the cursor on the old
    // row.
    return QObject::eventFilter(watched, event);
}

void setUpTareGridLook(QTableView *view) {
    view->setFont(look::pixelFont(kCellFontPx));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view->setShowGrid(true);
    view->setWordWrap(true);
    // The view then emits a signal for a context menu request instead of handling it itself.
    view->setContextMenuPolicy(Qt::CustomContextMenu);

    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView *titles = view->horizontalHeader();
    titles->setFont(look::pixelFont(kTitleFontPx, true));
    // Word wrap is a text flag, not an alignment, so it needs the cast to be carried in the same
    // value.
    titles->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(false);
    titles->setFixedHeight(kTitleHeight);
    // Widths apply only to columns that exist, so the view needs its model before this function is
    // called.
    for (int column = 0; column < 3; ++column)
        view->setColumnWidth(column, kColumnWidths[column]);
}

} // namespace orsa
