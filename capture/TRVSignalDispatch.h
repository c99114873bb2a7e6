#pragma once

#include <Qt>

class QMetaObject;
class QObject;

// The replacement dispatch: the first control helper that claims an emission
// runs its before step when the emission begins and its after step when the
// emission's last slot has returned. A stack of frames that belongs to the
// GUI thread carries each claim from begin to end, so nested emissions nest.
//
// Every emission of the process passes here. An unclaimed one costs, on
// any thread, one compare of a thread-local with a global word (which also
// tells whether claimed emissions are open) and, on the GUI thread, one
// table byte of its absolute index; when some claimed signal shares that
// index, also one probe of the watched table or of a small direct-mapped
// cache keyed by the sender's class (the walk of its meta-object chain
// happens once per class and index). Its end costs the same compare. It gets
// no frame, and nothing is allocated.
class TRVSignalDispatch
{
public:
    // Installs the hook with this dispatch; the calling thread is the GUI thread.
    static bool install();

    // The two halves, as the hook manager calls them.
    static void signalBegin(QObject *sender, int signalIndex, void **argv);
    static void signalEnd(QObject *sender, int signalIndex);

    // Maps a sender class's absolute signal index to the class that declares
    // the signal and the signal's local index there.
    static bool resolveSignal(const QMetaObject *senderClass, int signalIndex,
                              const QMetaObject **declaringClass, int *localIndex);
    // The absolute index of a declaring class's local signal.
    static int absoluteIndex(const QMetaObject *declaringClass, int localIndex);

    // The helper list or a helper's claims changed: the claim table is
    // rebuilt at the next emission that could be claimed.
    static void claimsChanged();

    // Forgets what was learnt per class when a shared object was unloaded
    // since (a class loaded later may reuse an unloaded one's address).
    // Called before the input that could make a claimed emission.
    static void checkUnloadedModules();

    // Closes the frames whose emission is over although no end came: those
    // that began deeper on the stack than the caller is now (their slot
    // threw and the host caught it, or destroyed the sender). Called where
    // input arrives, outside every emission it causes.
    static void closeLostFrames();

    // The process is ending: from now on both handlers return at once,
    // whatever is still registered and whoever still emits.
    static void standAside();

    // Open frames of the GUI thread (claimed emissions begun and not yet ended).
    static int depth();
};
