#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class TRVControlManager;

// The locations the running program's user interface can produce now, named
// by the library's own code: each control helper's controlLocation (its
// caption rule and the manager's step location), the chain location of the
// actions in progress, and the plugins' rewrite of the chain location. For
// the settings author's inventory (userlog-run --inventory, userlog-demo
// --inventory); nothing of the capture calls it.
//
// A child of the control manager named "userlogLocationInventory", reached
// from outside through the service's "controlManager" property and the
// meta-object system: the library exports nothing for it.
class TRVLocationInventory : public QObject
{
    Q_OBJECT
public:
    explicit TRVLocationInventory(TRVControlManager *manager);

    static const char *objectNameText() { return "userlogLocationInventory"; }

    // Every url, in a stable order without repeats: the watched controls as
    // they are shown, every action of every menu and tool button (menus
    // never opened too) and the shortcut of each action that has one, the
    // kinds of action of item views, dialogs and windows. Urls are the ones
    // a record would be delivered under: plugins that rewrite a location
    // from what it names alone have rewritten it ("%" forms).
    Q_INVOKABLE QStringList locations();
    // False while a modal window is shown and not yet active although some
    // window is: its activation, which sets the function object that the
    // plugins read, is still to come.
    Q_INVOKABLE bool isSettled() const;

private:
    void add(QObject *control, const QStringList &steps);
    // Whether controls of this widget can be used in the current state:
    // with actions in progress only those of the modal window or popup
    // whose loop runs inside them.
    bool reachable(const QObject *object) const;

    TRVControlManager *m_manager;
    QStringList m_result;
    QHash<QString, int> m_seen;
    // The plugins' answer for a chain location, its control and the
    // function object: asked once (a plugin may log a missing key).
    QHash<QString, QString> m_rewritten;
    QStringList m_chain;
    QObject *m_scope = nullptr;
};
