#pragma once

// The about box: the program's name and version and the maker's details; the logo and the web
// address open the maker's site. Esc closes it.

#include "BorderlessDialog.h"
#include "MakerInfo.h"

#include <functional>
#include <memory>

namespace Ui {
class TFAbout;
}

namespace orsa {

class TFAbout : public TBorderlessDialog {
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit TFAbout(const MakerInfo &maker, QWidget *parent = nullptr);
    ~TFAbout() override;

    // Puts the version line in the current interface language; the language switch calls it too.
    void updateVersion();
    // How the web address reaches the browser; by default the desktop's handler for the address.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showMaker();
    void openMakerSite();
    void LbVelmarRUMouseEnter();
    void LbVelmarRUMouseLeave();

    std::unique_ptr<Ui::TFAbout> ui;
    MakerInfo m_maker;
    UrlOpener m_openUrl;
};

} // namespace orsa
