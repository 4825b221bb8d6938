#pragma once

// The program's pictures, drawn in code so that they stay sharp at any screen scale. Image lists
// are returned in the order their users index them.

#include <QList>
#include <QPixmap>

namespace orsa::pictures {

// Check box, 16x16: unchecked, unchecked highlighted, checked, checked highlighted. A square frame
// with a red tick; highlighted pictures have a red frame.
QList<QPixmap> checkBoxList();
// Radio button, 16x16, same order: a circle with a dot when checked; highlighted pictures are red.
QList<QPixmap> radioList();

// Close picture of the dialogs, 24x24: 0 grey cross, 1 red cross.
QList<QPixmap> closeList();

// Pictures of the confirmation dialog, 48x48.
enum MessageIcon { MsgInformation = 0, MsgQuestion = 1, MsgWarning = 2, MsgSuccess = 3, MsgError = 4 };
QList<QPixmap> messageIcons();

// Title-bar and status pictures of the main window, 24x24.
enum MainWindowPicture {
    MainClose = 0,
    MainCloseHover = 1,
    StatusSuccess = 2,
    StatusError = 3,
    StatusInformation = 4,
    MainMinimize = 5,
    MainMinimizeHover = 6,
    MainAbout = 7,
    MainAboutHover = 8
};
QList<QPixmap> mainWindowList();

// Menu button pictures, 24x24, white on the button colour.
enum MenuPicture { MenuGeneral, MenuCalibration, MenuTaring, MenuLog, MenuService, MenuConfig, MenuTareLog };
QPixmap menuPicture(MenuPicture which);

// Small 24x24 button pictures.
QPixmap folderPicture();
QPixmap refreshPicture();

// The logo shown in the main window and the about box, 200x150: 0 normal, 1 highlighted.
QList<QPixmap> logoList();

} // namespace orsa::pictures
