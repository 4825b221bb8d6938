#pragma once

// The program's confirmation and message dialog: a picture, a title, a text and up to two buttons.

#include "BorderlessDialog.h"
#include "MsgDlg.h"

#include <memory>

namespace Ui {
class TFMyMsgDlg;
}

namespace orsa {

// What the next showing displays; kept between the call and the showing, and afterwards.
struct MsgDlgRequest {
    int icon = MsgIconInformation;
    QString title = QStringLiteral("Не инициализировано");
    QString text = QStringLiteral("Текст сообщения не задан");
    int flags = MsgDlgBoth;
    QString cancelCaption = QStringLiteral("Отмена");
    QString applyCaption = QStringLiteral("OK");
};

class TFMyMsgDlg : public TBorderlessDialog, public IMsgDlg {
    Q_OBJECT

public:
    explicit TFMyMsgDlg(QWidget *parent = nullptr);
    ~TFMyMsgDlg() override;

    int ShowMsgDlg(int icon, const QString &title, const QString &text, int flags,
                   const QString &cancelCaption, const QString &applyCaption) override;

    int DlgResult() const { return m_result; }
    const MsgDlgRequest &request() const { return m_request; }

protected:
    void closePicturePressed() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeTextInScrollArea();
    void FormShow();
    void BtnCancelClick();
    void BtnApplyClick();
    void finish(int result);

    std::unique_ptr<Ui::TFMyMsgDlg> ui;
    MsgDlgRequest m_request;
    int m_result = DlgShown;
};

} // namespace orsa
