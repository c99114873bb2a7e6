#pragma once

#include <QMenu>

// The host's drop-down menu class; ribbon menus and grid context menus use it.
class PMXBaseMenu : public QMenu
{
    Q_OBJECT
public:
    explicit PMXBaseMenu(QWidget *parent = nullptr) : QMenu(parent) {}
};
