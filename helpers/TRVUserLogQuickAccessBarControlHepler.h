#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Quick-access commands of the host's project form.
// The control reports each action itself with a begin and an end event;
// the caption is what it reports at the begin, the state at the end.
class TRVUserLogQuickAccessBarControlHepler : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogQuickAccessBarControlHepler(TRVControlManager *manager);

    // The control implements ITRVProjectFormControl.
    bool isMatchWidget(QObject *obj) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;
    QString controlState(QObject *control) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
