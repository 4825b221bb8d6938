#pragma once

// A round indicator lamp of the status line: bright when lit, a dark shade of its colour otherwise.

#include <QColor>
#include <QWidget>

namespace orsa {

class TLed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ lit WRITE setLit NOTIFY litChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit TLed(QWidget *parent = nullptr);

    bool lit() const { return m_lit; }
    void setLit(bool lit);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override { return {16, 16}; }

signals:
    void litChanged(bool lit);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_lit = false;
    QColor m_color = Qt::red;
};

} // namespace orsa
