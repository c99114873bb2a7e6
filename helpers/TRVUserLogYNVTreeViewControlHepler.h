#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Edits and commands of the host's tree views.
// The control reports each action itself with a begin and an end event;
// the caption is what it reports at the begin, the state at the end.
class TRVUserLogYNVTreeViewControlHepler : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogYNVTreeViewControlHepler(TRVControlManager *manager);

    // The control implements IPMXYNVTreeViewControl.
    bool isMatchWidget(QObject *obj) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;
    QString controlState(QObject *control) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
