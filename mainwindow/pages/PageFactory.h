#pragma once

#include "mainwindow/MenuTable.h"

class QWidget;

namespace orsa {

class TPage;
class TPageHost;

// The page object of a notebook page.
TPage *CreatePage(PageId page, TPageHost &host, QWidget *parent = nullptr);

} // namespace orsa
