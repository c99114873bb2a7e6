#pragma once

#include <QMenu>

// The host's menu class; drop-down and context menus of the host are of it.
class PMXBaseMenu : public QMenu
{
    Q_OBJECT
public:
    explicit PMXBaseMenu(QWidget *parent = nullptr) : QMenu(parent) {}
};
