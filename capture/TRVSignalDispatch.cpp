#include "TRVSignalDispatch.h"

#include "TRVControlHelperList.h"
#include "TRVSignalHookManager.h"
#include "TRVUserLogBaseControlHelper.h"

#include <QtCore/private/qmetaobject_p.h>
#include <QThread>
#include <QVarLengthArray>
#include <QVector>

#if defined(_MSC_VER)
#  include <intrin.h>
// Frame addresses of the calling function: the real stack, also when a
// sanitizer moves locals elsewhere.
#  define TRV_STACK_MARK() reinterpret_cast<quintptr>(_AddressOfReturnAddress())
#else
#  define TRV_STACK_MARK() reinterpret_cast<quintptr>(__builtin_frame_address(0))
#endif

namespace {

struct Frame
{
    QObject *sender;
    int signalIndex;
    quintptr stackMark;                    // where on the stack the begin ran
    TRVUserLogBaseControlHelper *helper;   // null: nobody claimed the emission
    const QMetaObject *metaObject;
    int localIndex;
    void **argv;
    bool recorded;
    quint64 generation;                    // helper list state at begin
};

// Deeper nesting than this is not tracked (its emissions are passed through);
// real dispatch chains stay far below it.
constexpr int maxDepth = 512;
Frame frames[maxDepth];
int frameDepth = 0;
int untrackedDepth = 0;

Qt::HANDLE guiThread = nullptr;

using HelperList = QVarLengthArray<TRVUserLogBaseControlHelper *, 4>;

// One claimed signal and the helpers that claim it, in helper-list order.
struct ClaimRow
{
    int signalIndex;
    const QMetaObject *metaObject;
    int localIndex;
    HelperList helpers;
};

constexpr int bitmapBits = 512;

struct ClaimTable
{
    quint64 generation = ~quint64(0);
    quint64 bits[bitmapBits / 64] = {};
    bool hasHighIndex = false;             // a claim at or beyond bitmapBits
    QVector<ClaimRow> rows;

    bool mayClaim(int signalIndex) const
    {
        if (signalIndex < 0)
            return false;
        if (signalIndex >= bitmapBits)
            return hasHighIndex;
        return bits[signalIndex / 64] & (quint64(1) << (signalIndex % 64));
    }

    void rebuild()
    {
        generation = TRVControlHelperList::generation();
        rows.clear();
        for (quint64 &word : bits)
            word = 0;
        hasHighIndex = false;
        for (TRVUserLogBaseControlHelper *helper : TRVControlHelperList::helpers()) {
            for (const TRVSignalId &id : helper->claimedSignals()) {
                const int index = TRVSignalDispatch::absoluteIndex(id.first, id.second);
                if (index < 0)
                    continue;
                ClaimRow *row = nullptr;
                for (ClaimRow &existing : rows) {
                    if (existing.metaObject == id.first && existing.localIndex == id.second)
                        row = &existing;
                }
                if (!row) {
                    rows.append(ClaimRow{index, id.first, id.second, HelperList()});
                    row = &rows.last();
                }
                if (!row->helpers.contains(helper))
                    row->helpers.append(helper);
                if (index >= bitmapBits)
                    hasHighIndex = true;
                else
                    bits[index / 64] |= quint64(1) << (index % 64);
            }
        }
    }
};

ClaimTable claimTable;

const QMetaObjectPrivate *privateOf(const QMetaObject *metaObject)
{
    return reinterpret_cast<const QMetaObjectPrivate *>(metaObject->d.data);
}

// The first helper, in list order, that claims the emission.
TRVUserLogBaseControlHelper *findClaimer(QObject *sender, int signalIndex,
                                         const QMetaObject **metaObject, int *localIndex)
{
    if (claimTable.generation != TRVControlHelperList::generation())
        claimTable.rebuild();
    if (!claimTable.mayClaim(signalIndex))
        return nullptr;
    if (!TRVSignalDispatch::resolveSignal(sender->metaObject(), signalIndex, metaObject, localIndex))
        return nullptr;

    HelperList candidates;
    for (const ClaimRow &row : qAsConst(claimTable.rows)) {
        if (row.metaObject == *metaObject && row.localIndex == *localIndex) {
            candidates = row.helpers;
            break;
        }
    }
    // A copy: a helper may change the list while it is being asked.
    for (TRVUserLogBaseControlHelper *helper : qAsConst(candidates)) {
        if (helper->matchesSignal(sender, *metaObject, *localIndex))
            return helper;
    }
    return nullptr;
}

bool helperStillListed(TRVUserLogBaseControlHelper *helper)
{
    return TRVControlHelperList::helpers().contains(helper);
}

// Pops the top frame and runs its helper's after step. ended is false for a
// frame whose end never came: Qt skips the end callback when the slots
// destroyed the sender. Its emission is over by then, so neither the sender
// nor the arguments are passed on.
void closeTopFrame(QObject *sender, bool ended)
{
    Frame &frame = frames[--frameDepth];
    TRVUserLogBaseControlHelper *helper = frame.helper;
    if (!helper)
        return;
    frame.helper = nullptr;
    if (frame.generation != TRVControlHelperList::generation() && !helperStillListed(helper))
        return;
    // Copies: the after step may emit, and its frames reuse this slot.
    const QMetaObject *metaObject = frame.metaObject;
    const int localIndex = frame.localIndex;
    void **argv = ended ? frame.argv : nullptr;
    bool recorded = frame.recorded;
    helper->afterSignal(ended ? sender : nullptr, metaObject, localIndex, argv, &recorded);
}

// A begin at the same stack depth as an open frame, or above it, proves
// that frame's emission is over: a live emission's slots, and so everything
// they emit, run deeper. (The stack grows downwards on every supported
// platform.) Such a frame lost its end because its sender was destroyed.
void closeFinishedFrames(quintptr stackMark)
{
    bool closed = false;
    while (frameDepth > 0 && frames[frameDepth - 1].stackMark <= stackMark) {
        closeTopFrame(nullptr, false);
        closed = true;
    }
    if (closed)
        untrackedDepth = 0;   // those were nested deeper still
}

} // namespace

bool TRVSignalDispatch::install()
{
    if (!TRVSignalHookManager::instance().isInstalled()) {
        guiThread = QThread::currentThreadId();
        // Frames of an earlier installation can never be closed now.
        frameDepth = 0;
        untrackedDepth = 0;
    }
    return TRVSignalHookManager::instance().installHook(&TRVSignalDispatch::signalBegin,
                                                         &TRVSignalDispatch::signalEnd);
}

void TRVSignalDispatch::signalBegin(QObject *sender, int signalIndex, void **argv)
{
    if (QThread::currentThreadId() != guiThread)
        return;
    const quintptr stackMark = TRV_STACK_MARK();
    closeFinishedFrames(stackMark);
    if (frameDepth == maxDepth) {
        ++untrackedDepth;
        return;
    }
    Frame &frame = frames[frameDepth++];
    frame.sender = sender;
    frame.signalIndex = signalIndex;
    frame.stackMark = stackMark;
    frame.helper = nullptr;

    const QMetaObject *metaObject = nullptr;
    int localIndex = -1;
    TRVUserLogBaseControlHelper *helper = findClaimer(sender, signalIndex, &metaObject, &localIndex);
    if (!helper)
        return;
    frame.helper = helper;
    frame.metaObject = metaObject;
    frame.localIndex = localIndex;
    frame.argv = argv;
    frame.recorded = false;
    frame.generation = TRVControlHelperList::generation();
    // The frame stays valid while the before step nests further emissions:
    // frames live in a fixed array.
    helper->beforeSignal(sender, metaObject, localIndex, argv, &frame.recorded);
}

void TRVSignalDispatch::signalEnd(QObject *sender, int signalIndex)
{
    if (QThread::currentThreadId() != guiThread)
        return;
    if (untrackedDepth > 0) {
        --untrackedDepth;
        return;
    }
    int match = frameDepth - 1;
    while (match >= 0 && (frames[match].sender != sender || frames[match].signalIndex != signalIndex))
        --match;
    // No frame: the emission began before the hook was installed.
    if (match < 0)
        return;
    // Frames above the match are over (ends come last in, first out); their
    // senders were destroyed.
    while (frameDepth - 1 > match)
        closeTopFrame(nullptr, false);
    closeTopFrame(sender, true);
}

bool TRVSignalDispatch::resolveSignal(const QMetaObject *senderClass, int signalIndex,
                                      const QMetaObject **declaringClass, int *localIndex)
{
    if (!senderClass || signalIndex < 0)
        return false;
    // Collect the chain root last, then count signals from the root down:
    // the first class whose range holds the index declares the signal.
    constexpr int maxChain = 64;
    const QMetaObject *chain[maxChain];
    int length = 0;
    for (const QMetaObject *m = senderClass; m; m = m->superClass()) {
        if (length == maxChain)
            return false;
        chain[length++] = m;
    }
    int offset = 0;
    for (int i = length - 1; i >= 0; --i) {
        const int count = privateOf(chain[i])->signalCount;
        if (signalIndex < offset + count) {
            *declaringClass = chain[i];
            *localIndex = signalIndex - offset;
            return true;
        }
        offset += count;
    }
    return false;
}

int TRVSignalDispatch::absoluteIndex(const QMetaObject *declaringClass, int localIndex)
{
    if (!declaringClass || localIndex < 0 || localIndex >= privateOf(declaringClass)->signalCount)
        return -1;
    return QMetaObjectPrivate::signalOffset(declaringClass) + localIndex;
}

int TRVSignalDispatch::depth()
{
    return frameDepth;
}
