#include "TRVSignalHookManager.h"

#include "TRVModulePin.h"
#include "TRVUserLogLogging.h"

#include <QtCore/private/qobject_p.h>
#include <QVersionNumber>

#include <atomic>

namespace {

// Handlers are read on every thread that emits; they are swapped on the GUI
// thread only, hence the atomics.
std::atomic<TRVSignalHookManager::BeginHandler> activeBegin{nullptr};
std::atomic<TRVSignalHookManager::EndHandler> activeEnd{nullptr};
std::atomic<QSignalSpyCallbackSet::BeginCallback> previousBegin{nullptr};
std::atomic<QSignalSpyCallbackSet::EndCallback> previousEnd{nullptr};
TRVSignalHookManager::StopHandler activeStop = nullptr;   // GUI thread only
QSignalSpyCallbackSet *previousSet = nullptr;

// Qt keeps using the set it loaded at the start of an emission until that
// emission ends, so this set lives for the whole process. Qt reads its
// fields at each call, so rewriting them takes effect at once, also for an
// emission already running.
QSignalSpyCallbackSet hookCallbacks = {nullptr, nullptr, nullptr, nullptr};

// Registered in place of "no set" when ours is removed. Qt reads the
// registered set anew at each callback of an emission without holding it, so
// a registration that goes back to null while another thread is inside an
// emission makes Qt dereference null. A set whose callbacks are all null is
// skipped by Qt just like no set; it lives for the whole process.
QSignalSpyCallbackSet inertCallbacks = {nullptr, nullptr, nullptr, nullptr};
// Capture was said to have stopped because another tool's set stands in
// place of ours; said again only after the hook was ours once more.
bool hookLossReported = false;

void onSignalBegin(QObject *caller, int signalIndex, void **argv)
{
    if (QSignalSpyCallbackSet::BeginCallback previous = previousBegin.load(std::memory_order_acquire))
        previous(caller, signalIndex, argv);
    if (TRVSignalHookManager::BeginHandler begin = activeBegin.load(std::memory_order_acquire))
        begin(caller, signalIndex, argv);
}

void onSignalEnd(QObject *caller, int signalIndex)
{
    // Mirror order of the begin callback, so both sets see properly nested pairs.
    if (TRVSignalHookManager::EndHandler end = activeEnd.load(std::memory_order_acquire))
        end(caller, signalIndex);
    if (QSignalSpyCallbackSet::EndCallback previous = previousEnd.load(std::memory_order_acquire))
        previous(caller, signalIndex);
}

// Points our set at the chaining callbacks, whose handlers are now null: an
// emission that is still running, or a set registered over ours that calls
// through to it, reaches only the previous set from here on.
void makePassThrough()
{
    hookCallbacks.signal_begin_callback = onSignalBegin;
    hookCallbacks.signal_end_callback = onSignalEnd;
}

bool runtimeMatchesBuild()
{
    // The callback set is private Qt API: only the minor version it was
    // built against is known to have this layout.
    const QVersionNumber runtime = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    return runtime.majorVersion() == QT_VERSION_MAJOR && runtime.minorVersion() == QT_VERSION_MINOR;
}

} // namespace

TRVSignalHookManager &TRVSignalHookManager::instance()
{
    // Deliberately never destroyed: Qt may call the callbacks until the end.
    static TRVSignalHookManager *manager = new TRVSignalHookManager;
    return *manager;
}

TRVSignalHookManager::TRVSignalHookManager()
    : m_ready(runtimeMatchesBuild())
{
    if (!m_ready)
        TRVUserLogLogging::error(QStringLiteral("hook 初始化失败"));
}

bool TRVSignalHookManager::installHook(BeginHandler begin, EndHandler end, StopHandler stop)
{
    if (!m_ready)
        return false;
    QSignalSpyCallbackSet *current = qt_signal_spy_callback_set.loadAcquire();
    if (current == &inertCallbacks)
        current = nullptr;   // our own stand-in for "no set": nothing to chain
    if (!begin || !end || m_stuck || !m_hookedTargets.isEmpty() || current == &hookCallbacks) {
        TRVUserLogLogging::error(QStringLiteral("hook 函数失败"));
        return false;
    }

    previousSet = current;
    previousBegin.store(current ? current->signal_begin_callback : nullptr, std::memory_order_release);
    previousEnd.store(current ? current->signal_end_callback : nullptr, std::memory_order_release);
    activeBegin.store(begin, std::memory_order_release);
    activeEnd.store(end, std::memory_order_release);
    activeStop = stop;
    if (current) {
        hookCallbacks.signal_begin_callback = onSignalBegin;
        hookCallbacks.signal_end_callback = onSignalEnd;
    } else {
        // Nothing to chain: Qt calls the handlers itself, which keeps every
        // emission of the process at the cost of Qt's own spy path.
        hookCallbacks.signal_begin_callback = begin;
        hookCallbacks.signal_end_callback = end;
    }
    // Slot callbacks are not ours; the previous set keeps receiving them.
    hookCallbacks.slot_begin_callback = current ? current->slot_begin_callback : nullptr;
    hookCallbacks.slot_end_callback = current ? current->slot_end_callback : nullptr;

    qt_register_signal_spy_callbacks(&hookCallbacks);
    if (qt_signal_spy_callback_set.loadAcquire() != &hookCallbacks) {
        activeBegin.store(nullptr, std::memory_order_release);
        activeEnd.store(nullptr, std::memory_order_release);
        activeStop = nullptr;
        makePassThrough();
        TRVUserLogLogging::error(QStringLiteral("hook 初始化函数失败"));
        return false;
    }
    // From here on Qt holds pointers into this module until the process ends.
    TRVModulePin::pinLibraryModule();
    m_hookedTargets.append(&hookCallbacks);
    return true;
}

bool TRVSignalHookManager::hookNeedsCheck()
{
    return qt_signal_spy_callback_set.loadAcquire() != &hookCallbacks || hookLossReported;
}

void TRVSignalHookManager::checkHook()
{
    if (m_hookedTargets.isEmpty())
        return;
    QSignalSpyCallbackSet *current = qt_signal_spy_callback_set.loadAcquire();
    if (current == &hookCallbacks) {
        hookLossReported = false;
        return;
    }
    if (current && current != &inertCallbacks) {
        // Another tool's set, which does not call ours: replacing it would
        // break that tool. Said once, so the host's log shows why records
        // stop; checked again at the next input.
        if (!hookLossReported) {
            hookLossReported = true;
            TRVUserLogLogging::error(QStringLiteral("the signal hook was replaced by another "
                                                    "signal-spy callback set; capture stopped"));
        }
        return;
    }
    // Nothing registered (a tool that ended by registering null, or one
    // that was there before this library and restored what it found): the
    // hook is taken back. The set chained before is gone with its tool.
    previousSet = nullptr;
    previousBegin.store(nullptr, std::memory_order_release);
    previousEnd.store(nullptr, std::memory_order_release);
    hookCallbacks.signal_begin_callback = activeBegin.load(std::memory_order_acquire);
    hookCallbacks.signal_end_callback = activeEnd.load(std::memory_order_acquire);
    hookCallbacks.slot_begin_callback = nullptr;
    hookCallbacks.slot_end_callback = nullptr;
    qt_register_signal_spy_callbacks(&hookCallbacks);
    hookLossReported = false;
}

void TRVSignalHookManager::uninstallAll()
{
    // The handlers stop first: whatever happens to the registration, no
    // emission reaches the library after this point.
    if (StopHandler stop = activeStop) {
        activeStop = nullptr;
        stop();
    }
    activeBegin.store(nullptr, std::memory_order_release);
    activeEnd.store(nullptr, std::memory_order_release);
    makePassThrough();
    for (void *target : qAsConst(m_hookedTargets)) {
        if (qt_signal_spy_callback_set.loadAcquire() == target) {
            qt_register_signal_spy_callbacks(previousSet ? previousSet : &inertCallbacks);
        } else {
            // Someone registered over our set; replacing theirs would break
            // them, so ours stays in place as a pure pass-through.
            m_stuck = true;
            TRVUserLogLogging::error(QStringLiteral("hook 卸载失败"));
        }
    }
    m_hookedTargets.clear();
}
