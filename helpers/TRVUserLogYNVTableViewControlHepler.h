#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Cell edits and commands of the host's grid views.
// The control reports each action itself with a begin and an end event;
// the caption is what it reports at the begin, the state at the end.
class TRVUserLogYNVTableViewControlHepler : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogYNVTableViewControlHepler(TRVControlManager *manager);

    // The control implements IPMXYNVTableViewControl.
    bool isMatchWidget(QObject *obj) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;
    QString controlState(QObject *control) override;
    // Adds the name of the edited column to a cell edit of the host grid.
    void logAction(const TRVUserLogRecord &record) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
