#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Combo boxes: a change of the current index after a mouse or key release on
// the combo box, or a choice in its popup by mouse or with Return or Enter.
class TRVUserLogComboBoxControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogComboBoxControlHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    // Adds "index:text" of the new current item.
    void logAction(const TRVUserLogRecord &record) override;
    // The label laid out before the combo box; its current text when it has
    // no parent widget.
    QString controlCaption(QObject *control, const QVariant &hint) override;

    void onApplicationEvent(QObject *obj, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
