#pragma once

#include "mainwindow/logic/MenuTable.h"

class QWidget;

namespace orsa {

class TPage;
class IPageHost;

// The page object of a notebook page.
TPage *CreatePage(PageId page, IPageHost &host, QWidget *parent = nullptr);

} // namespace orsa
