#pragma once

#include "TRVUserLogBaseControlHelper.h"

#include <QAction>
#include <QPointer>

class TRVUserLogActionDataManager;

// Menu, tool bar and ribbon commands: a QAction triggered after a mouse
// release on the widget that shows it, by its shortcut, or by Return or
// Enter on a menu's active item.
class TRVUserlogActionControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserlogActionControlHelper(TRVOperationChain *chain);

    // Any QAction's triggered(); nothing is watched.
    bool matchesSignal(QObject *sender, const QMetaObject *metaObject, int index) override;
    void onApplicationEvent(QObject *obj, QEvent *event) override;
    // The plain data manager compares trigger and sender. The input lands on
    // a menu, a button or a window, never on the action itself; an action
    // handed a shortcut event with no widget to show it was not chosen by
    // the user on any control, so it is not taken as its own trigger.
    bool isTriggerOf(QObject *trigger, QObject *sender) override;
    // "QAction-" and the text of the action the last input concerned, or of
    // the action a QAction* hint names (the location inventory's).
    QString controlCaption(QObject *control, const QVariant &hint) override;

    QAction *currentAction() const { return m_currentAction.data(); }

private:
    // The action that the last mouse release, shortcut or key concerned. Not
    // cleared after use; guarded because actions die with their menus.
    QPointer<QAction> m_currentAction;
    TRVUserLogActionDataManager *m_actionManager;
};
