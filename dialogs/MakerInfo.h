#pragma once

// The maker's details shown in the about box and the address its logo opens. They are settings of
// this build, kept in one place; the about box shows whatever it is given.

#include <QList>
#include <QPixmap>
#include <QString>
#include <QUrl>

namespace orsa {

struct MakerInfo {
    QString company;
    QString postalAddress; // empty: the line is left out
    QString phone;         // empty: the line is left out
    QUrl webAddress;
    QString webText;     // the address as the about box shows it
    QList<QPixmap> logo; // normal, highlighted

    static MakerInfo defaults();
};

} // namespace orsa
