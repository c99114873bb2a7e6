#pragma once

#include "TRVUserLogBaseControlHelper.h"

class TRVUserLogSpinBoxDataManager;

// Line edits, text edits, spin boxes and double spin boxes: a text change or
// a finished spin box edit after a key release or mouse press on the widget.
class TRVUserLogEidtWidgetControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogEidtWidgetControlHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    // A spin box's editingFinished() goes to the spin box data manager alone.
    void beforeSignal(QObject *sender, const QMetaObject *metaObject, int index,
                      void **argv, bool *recorded) override;
    void afterSignal(QObject *sender, const QMetaObject *metaObject, int index,
                     void **argv, bool *recorded) override;
    // The label laid out before the widget; "EidtWidget" when it has no
    // parent widget.
    QString controlCaption(QObject *control, const QVariant &hint) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TRVUserLogSpinBoxDataManager *m_spinBoxManager;
};
