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
// return at once. On the GUI thread an unclaimed emission costs one bit test
// (or, when its absolute index is claimed by some class, one walk of the
// sender's meta-object chain and a short table scan) and one frame write;
// nothing is allocated.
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

    // Open frames of the GUI thread (emissions begun and not yet ended).
    static int depth();
};
