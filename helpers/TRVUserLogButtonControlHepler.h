#pragma once

#include "TRVUserLogBaseControlHelper.h"

#include <QPointer>

// Buttons, check boxes and radio buttons: a click after a mouse release, a
// shortcut, Space or End released, or Return or Enter pressed on the button
// (or on the dialog whose default button it is); a radio button checked by
// an arrow key pressed on its checked neighbour.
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
    // An arrow key on the checked button of an exclusive group is the
    // trigger of the click Qt makes on the neighbour it moves to.
    void beforeSignal(QObject *sender, const QMetaObject *metaObject, int index,
                      void **argv, bool *recorded) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The button whose arrow key press is the pending trigger, or null.
    QPointer<QObject> m_arrowFrom;
};
