#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Actions of the host's other custom controls.
// The control reports each action itself with a begin and an end event;
// the caption is what it reports at the begin, the state at the end.
class TRVUserLogCustomControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogCustomControlHelper(TRVControlManager *manager);

    // The control implements IPMXCustomControl.
    bool isMatchWidget(QObject *obj) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;
    QString controlState(QObject *control) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
