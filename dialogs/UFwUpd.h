#pragma once

// The firmware update dialog: loads and checks a firmware file, shows its version and build date,
// and sends it block by block to the bootloader of the selected sensor. While the transfer runs the
// dialog's buttons and close picture do nothing.

#include "BorderlessDialog.h"
#include "codec/FirmwareFile.h"

#include <functional>
#include <memory>

namespace Ui {
class TFFWUpd;
}

namespace orsa {

class LinkTurn;
class IMsgDlg;
class IServiceHost;
class TDUT;

class TFFWUpd : public TBorderlessDialog {
    Q_OBJECT

public:
    // Asks the user for a file to open; an empty path means the user cancelled. filter is in Qt's
    // form ("Description (*.bin)").
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;

    // dut: the main sensor object, whose Address the transfer goes to; host: the main window, which
    // returns to its General page after an update; msgDlg: the confirmation dialog for messages.
    TFFWUpd(TDUT &dut, IServiceHost &host, IMsgDlg &msgDlg, QWidget *parent = nullptr);
    ~TFFWUpd() override;

    // Replaces the system's open-file dialog.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    bool updating() const { return m_updating; }
    // The data blocks of the file loaded last (the trailer not counted); 0 when none is loaded.
    int loadedBlocks() const { return m_image.dataBlocks; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closePicturePressed() override;

private:
    void FormShow();
    void MBtnOpenFileClick();
    void MBtnFwUpdClick();
    void MBtnCancelClick();

    void relabel();
    void loadFile(const QString &path);
    void showProgressBar(int total);
    void showProgress(int done, int total);
    void updateSucceeded();
    void updateFailed(const QString &text);
    void setUpdating(bool updating);
    void showMessage(int icon, const QString &text);

    std::unique_ptr<Ui::TFFWUpd> ui;
    TDUT &m_dut;
    // Clicks that talk to the sensor wait for a free link.
    LinkTurn *m_turn;
    IServiceHost &m_host;
    IMsgDlg &m_msgDlg;
    FileChooser m_chooseFile;
    FirmwareImage m_image;
    bool m_updating = false;
};

} // namespace orsa
