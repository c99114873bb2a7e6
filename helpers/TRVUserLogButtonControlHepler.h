#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Buttons, check boxes and radio buttons: a click after a mouse release, a
// shortcut, Space or End released, or Return or Enter pressed on the button
// (or on the dialog whose default button it is).
class TRVUserLogButtonControlHepler : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogButtonControlHepler(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    // Adds the check state of a check box or the text of a radio button.
    void logAction(const TRVUserLogRecord &record) override;
    // The button's text, or its object name when it has none.
    QString controlCaption(QObject *control, const QVariant &hint) override;
    void onApplicationEvent(QObject *obj, QEvent *event) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
