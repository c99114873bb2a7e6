#pragma once

#include <Qt>

class QMetaObject;
class QObject;

// The replacement dispatch: the first control helper that claims an emission
// runs its before step when the emission begins and its after step when the
// emission's last slot has returned. A stack of frames that belongs to the
// GUI thread carries the claim from begin to end, so nested emissions nest.
//
// Every emission of the process passes here. Emissions of other threads
// return after one thread-local read. On the GUI thread an unclaimed
// emission costs one frame write and one bit test of its absolute index;
// when some claimed signal shares that index, also one lookup of the
// sender's class in a small direct-mapped cache (the walk of its meta-object
// chain happens once per class and index). Nothing is allocated.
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

    // Open frames of the GUI thread (emissions begun and not yet ended).
    static int depth();
};
