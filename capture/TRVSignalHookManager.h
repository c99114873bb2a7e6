#pragma once

#include <QList>

class QObject;

// The one place where the library hooks into Qt's signal dispatch. Qt Core
// calls a registered signal-spy callback set inside QMetaObject::activate:
// the begin callback before the first slot runs and the end callback after
// the last one returns, for every emission of the process on every thread.
// The hook manager registers its own callback set, keeps any set that was
// registered before it (calling it too) and restores that set on uninstall.
// The rest of the library only sees the two handlers it installs.
class TRVSignalHookManager
{
public:
    // signalIndex is the sender's absolute signal index (all signals of the
    // sender's class and its bases, counted from QObject's first).
    using BeginHandler = void (*)(QObject *sender, int signalIndex, void **argv);
    using EndHandler = void (*)(QObject *sender, int signalIndex);
    // Called by uninstallAll before anything else. With no earlier set to
    // chain, Qt calls the handlers themselves, and a set registered over
    // ours may have copied their addresses: from this call on the handlers
    // must do nothing when called.
    using StopHandler = void (*)();

    static TRVSignalHookManager &instance();

    // Whether the running Qt Core matches the one whose private callback
    // interface the library was built against.
    bool ready() const { return m_ready; }
    // Routes every emission to the handlers. False (with a message) when not
    // ready, already installed, or when Qt did not take the callback set.
    bool installHook(BeginHandler begin, EndHandler end, StopHandler stop = nullptr);
    // Stops the handlers at once and restores the previous callback set.
    void uninstallAll();
    bool isInstalled() const { return !m_hookedTargets.isEmpty(); }
    // While installed: takes the hook back when another tool left nothing
    // registered in its place, and says once on the error stream that
    // capture stopped while another tool's set stands in its place.
    void checkHook();
    // Whether checkHook has anything to do: the registered set is not ours,
    // or a loss was reported and may be over. Cheap, for every press.
    static bool hookNeedsCheck();

private:
    TRVSignalHookManager();
    TRVSignalHookManager(const TRVSignalHookManager &) = delete;
    TRVSignalHookManager &operator=(const TRVSignalHookManager &) = delete;

    QList<void *> m_hookedTargets;  // the callback sets registered with Qt
    bool m_ready = false;
    // Set when someone registered over our set and it could not be removed:
    // our set may still be called through theirs, so it is never re-armed.
    bool m_stuck = false;
};
