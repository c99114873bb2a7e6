#pragma once

#include "TRVUserLogBaseControlHelper.h"

class TRVUserLogDialogDataManager;

// The acceptance of any dialog, watched or not, caused by the last mouse
// release (or End key release) in the application, or by a button activated
// with its key (Space, Return, Enter) or its shortcut.
class TRVUserLogDialogControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogDialogControlHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    void onApplicationEvent(QObject *obj, QEvent *event) override;
    // accepted() of every dialog, whether it is watched or not.
    bool matchesSignal(QObject *sender, const QMetaObject *metaObject, int index) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;

private:
    TRVUserLogDialogDataManager *m_dialogManager;
};
