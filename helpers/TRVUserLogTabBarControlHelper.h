#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Tab bars: a switch of the current tab after a mouse press, key release or
// tab mnemonic on the tab bar, or Ctrl+Tab in its tab widget.
class TRVUserLogTabBarControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogTabBarControlHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    // The text of the tab that became current.
    QString controlCaption(QObject *control, const QVariant &hint) override;

    void onApplicationEvent(QObject *obj, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
