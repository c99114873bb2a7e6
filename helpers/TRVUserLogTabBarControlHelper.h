#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Tab bars: a switch of the current tab after a mouse press or key release
// on the tab bar.
class TRVUserLogTabBarControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogTabBarControlHelper(TRVControlManager *manager);

    bool isMatchWidget(QObject *obj) override;
    // The text of the tab that became current.
    QString controlCaption(QObject *control, const QVariant &hint) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
