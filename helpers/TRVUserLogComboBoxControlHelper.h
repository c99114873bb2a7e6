#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Combo boxes: a change of the current index after a mouse or key release on
// the combo box.
class TRVUserLogComboBoxControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogComboBoxControlHelper(TRVControlManager *manager);

    bool isMatchWidget(QObject *obj) override;
    // Adds "index:text" of the new current item.
    void logAction(const TRVUserLogRecord &record) override;
    // The label laid out before the combo box; its current text when it has
    // no parent widget.
    QString controlCaption(QObject *control, const QVariant &hint) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
