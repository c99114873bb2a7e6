#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Ribbon commands that the host's main form runs itself.
// The control reports each action itself with a begin and an end event;
// the caption is what it reports at the begin, the state at the end.
class TRVUserLogRibbonBarControlHepler : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogRibbonBarControlHepler(TRVControlManager *manager);

    // The control implements IPMXMainFormControl.
    bool isMatchWidget(QObject *obj) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;
    QString controlState(QObject *control) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
