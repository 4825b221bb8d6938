#pragma once

// The look and the keyboard of the tare page's grid: fixed column widths, bold wrapped titles, the
// marked cell on the error background even when it is the current cell, only digits and backspace
// typed into a cell, and a new row when the user moves down from the last one.

#include <QHash>
#include <QIdentityProxyModel>
#include <QStyledItemDelegate>

#include <functional>

class QTableView;

namespace orsa {

class TareTableModel;

// Column titles that differ from the model's own: the form's first title of the volume column,
// which the catalogue's title replaces at the first language switch.
class TareTitleProxy : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit TareTitleProxy(QObject *parent = nullptr);

    void setTitle(int column, const QString &title);
    void clearTitles();

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QHash<int, QString> m_titles;
};

// Drops keys a cell may not take and tells the page that a key was typed (which clears the mark).
class TareKeyFilter : public QObject {
    Q_OBJECT

public:
    TareKeyFilter(std::function<void()> keyTyped, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_keyTyped;
};

class TareCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TareCellDelegate(const TareTableModel &model, TareKeyFilter *keys, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    const TareTableModel &m_model;
    TareKeyFilter *m_keys;
};

// Moving down from the last row appends an empty row (unless the table is full).
class TareAutoAppend : public QObject {
    Q_OBJECT

public:
    TareAutoAppend(QTableView *view, TareTableModel &model);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_view;
    TareTableModel &m_model;
};

// Fonts, widths, header, scroll bars and edit triggers of STGTarTbl.
void setUpTareGridLook(QTableView *view);

} // namespace orsa
