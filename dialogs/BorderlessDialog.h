#pragma once

// The look and behaviour shared by the program's dialogs: no system frame, a grey border, a title
// bar of their own that moves the window when dragged with the left button, and a close picture
// that turns red under the pointer and closes the window when pressed. The dialog is centred on
// the window that owns it each time it is shown. Esc does nothing unless a dialog asks for it. Each
// showing starts with the keyboard focus on the first control that takes it, the close picture
// only when there is nothing else.

#include <QColor>
#include <QDialog>

class QLabel;

namespace orsa {

class TPanel;
class THoverImage;
class TWindowDrag;

class TBorderlessDialog : public QDialog {
    Q_OBJECT

public:
    explicit TBorderlessDialog(QWidget *parent = nullptr);

    bool titleDragging() const;
    // The label of the title bar; nullptr until the frame is set up.
    QLabel *titleLabel() const { return m_title; }

protected:
    // The widgets of a form that make up the common frame.
    struct Frame {
        TPanel *border = nullptr;   // fills the window
        TPanel *titleBar = nullptr; // 5 pixels inside the border
        QLabel *title = nullptr;    // across the title bar
        THoverImage *closeImage = nullptr;
        QColor background;
    };

    // Gives a form's frame widgets the common look and behaviour; called once after setupUi.
    void setupFrame(const Frame &frame);
    // What a press on the close picture does: closes the window unless a dialog says otherwise.
    virtual void closePicturePressed();
    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void centreOnOwner();
    void focusFirstControl();

    TWindowDrag *m_drag;
    QLabel *m_title = nullptr;
    QWidget *m_closeImage = nullptr;
    bool m_escapeCloses = false;
};

} // namespace orsa
