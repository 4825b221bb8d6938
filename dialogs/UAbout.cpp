/*
 * Fills the about box from its form and from its own copy of the maker's details. The texts that
 * depend on the maker or the version are put in by showMaker and updateVersion at construction and
 * again after a language change; the version line is also renewed at each show. The logo and the
 * web address both lead to openMakerSite, which hands the address to a replaceable function.
 */
#include "UAbout.h"

#include "ui_UAbout.h"

#include "catalog/AppVersion.h"
#include "ui/Look.h"

#include <QDesktopServices>

namespace orsa {

TFAbout::TFAbout(const MakerInfo &maker, QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFAbout>()), m_maker(maker),
      m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); }) { // a refusal is ignored
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->PanTitle, ui->LbAbout, ui->ImgFClose, look::messageBackground()});
    setEscapeCloses(true);

    ui->BGRAShape1->setColor(look::scrollBar());
    ui->ImgLogo->setPictures(m_maker.logo);
    connect(ui->ImgLogo, &THoverImage::clicked, this, &TFAbout::openMakerSite);
    connect(ui->LbVelmarRU, &TClickLabel::clicked, this, &TFAbout::openMakerSite);
    connect(ui->LbVelmarRU, &TClickLabel::mouseEntered, this, &TFAbout::LbVelmarRUMouseEnter);
    connect(ui->LbVelmarRU, &TClickLabel::mouseLeft, this, &TFAbout::LbVelmarRUMouseLeave);

    QFont linkFont = ui->LbVelmarRU->font();
    linkFont.setUnderline(true);
    ui->LbVelmarRU->setFont(linkFont);
    QPalette linkPalette = ui->LbVelmarRU->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    // The hover handlers make this colour appear and vanish by switching autoFillBackground.
    linkPalette.setColor(QPalette::Window, palette().color(QPalette::Midlight)); // the 3-D light colour
    ui->LbVelmarRU->setPalette(linkPalette);

    showMaker();
    updateVersion();
}

TFAbout::~TFAbout() = default;

// An empty postal address or phone hides its label; the company and the web text are put in as
// they are.
void TFAbout::showMaker() {
    ui->LbVelmar->setText(m_maker.company);
    ui->LbVelmarAddr->setText(m_maker.postalAddress);
    ui->LbVelmarAddr->setVisible(!m_maker.postalAddress.isEmpty());
    ui->LbVelmarPhone->setText(m_maker.phone);
    ui->LbVelmarPhone->setVisible(!m_maker.phone.isEmpty());
    ui->LbVelmarRU->setText(m_maker.webText);
}

void TFAbout::updateVersion() {
    ui->LbAppVer->setText(appVersionLine());
}

void TFAbout::showEvent(QShowEvent *event) {
    updateVersion();
    TBorderlessDialog::showEvent(event);
}

void TFAbout::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        // This puts the form's own texts back into the labels, so the maker's details and the
        // version line have to follow it.
        ui->retranslateUi(this);
        showMaker();
        updateVersion();
    }
    TBorderlessDialog::changeEvent(event);
}

void TFAbout::openMakerSite() {
    // Calling an empty std::function throws, so with an empty opener a click does nothing.
    if (m_openUrl)
        m_openUrl(m_maker.webAddress);
}

void TFAbout::LbVelmarRUMouseEnter() {
    ui->LbVelmarRU->setAutoFillBackground(true);
}

void TFAbout::LbVelmarRUMouseLeave() {
    ui->LbVelmarRU->setAutoFillBackground(false);
}

} // namespace orsa
