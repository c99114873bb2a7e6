#include "TRVSignalDispatch.h"

#include "TRVControlHelperList.h"
#include "TRVSignalHookManager.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVWatchedObjects.h"

#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qobject_p.h>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>
#include <typeinfo>

#if defined(_MSC_VER)
#  include <intrin.h>
// Frame addresses of the calling function: the real stack, also when a
// sanitizer moves locals elsewhere.
#  define TRV_STACK_MARK() reinterpret_cast<quintptr>(_AddressOfReturnAddress())
#else
#  define TRV_STACK_MARK() reinterpret_cast<quintptr>(__builtin_frame_address(0))
#endif

namespace {

// A slot above the top of the stack always has a null helper: a closed
// claimed frame clears it, so a begin need not.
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

// Which thread is the GUI thread, answered by one thread-local read on every
// emission: each installation gets a new serial and the installing thread
// keeps it. Other threads hold 0 or the serial of an older installation.
// Initial-exec keeps the read a single instruction inside a shared library;
// one small variable fits the static TLS space kept for loaded libraries.
#if defined(__GNUC__) && defined(__ELF__)
#  define TRV_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#  define TRV_TLS_MODEL
#endif
thread_local quint32 threadInstallSerial TRV_TLS_MODEL = 0;
std::atomic<quint32> installSerial{0};

inline bool onGuiThread()
{
    const quint32 serial = threadInstallSerial;
    return serial != 0 && serial == installSerial.load(std::memory_order_relaxed);
}

// The hook is being uninstalled: a serial that no thread holds makes both
// handlers return at once, also when a callback set registered over ours
// keeps calling them.
void stopHandlers()
{
    installSerial.store(installSerial.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

// A copy of a row's helpers, on the stack while it is short.
using HelperList = QVarLengthArray<TRVUserLogBaseControlHelper *, 8>;

// One claimed signal and the helpers that claim it, in helper-list order.
struct ClaimRow
{
    int signalIndex;
    const QMetaObject *metaObject;
    int localIndex;
    HelperList helpers;
    bool watchedOnly;   // every helper claims it for watched senders only
};

constexpr int bitmapBits = 512;

// What the claim check learnt about one (sender type, absolute index): the
// claim row of the signal, or none. Direct-mapped: a collision only costs
// the walk of the sender's meta-object chain again. Emptied whenever the
// claims change.
struct ClaimCacheEntry
{
    const std::type_info *type;
    int signalIndex;
    bool watchedOnly;   // the row's flag, read without following the row
    const ClaimRow *row;
};

constexpr int cacheSize = 256;

// Stale after every change of the claims (TRVSignalDispatch::claimsChanged):
// then every bit is set, so the next emission that could be claimed reaches
// the rebuild without the hot path testing for it.
struct ClaimTable
{
    bool stale = true;
    quint64 bits[bitmapBits / 64] = {~quint64(0), ~quint64(0), ~quint64(0), ~quint64(0),
                                     ~quint64(0), ~quint64(0), ~quint64(0), ~quint64(0)};
    // Indices whose every claim is for watched senders only: a sender that
    // no helper watches is turned away before its type is looked at. None
    // while stale.
    quint64 watchedOnlyBits[bitmapBits / 64] = {};
    bool hasHighIndex = true;              // a claim at or beyond bitmapBits
    QVector<ClaimRow> rows;
    ClaimCacheEntry cache[cacheSize] = {};

    bool mayClaim(int signalIndex) const
    {
        const unsigned index = unsigned(signalIndex);
        if (Q_LIKELY(index < unsigned(bitmapBits)))
            return bits[index / 64] & (quint64(1) << (index % 64));
        return signalIndex >= 0 && hasHighIndex;
    }

    // Only asked after mayClaim, so the index is in range when it is small.
    bool claimedForWatchedOnly(int signalIndex) const
    {
        const unsigned index = unsigned(signalIndex);
        return index < unsigned(bitmapBits)
            && (watchedOnlyBits[index / 64] & (quint64(1) << (index % 64)));
    }

    static int cacheSlot(const std::type_info *type, int signalIndex)
    {
        // Type descriptors are static data a few dozen bytes apart: mix the
        // address bits above the alignment with the index.
        const quintptr key = reinterpret_cast<quintptr>(type);
        return int(((key >> 3) ^ (unsigned(signalIndex) * 0x9E3779B1u)) & (cacheSize - 1));
    }

    void invalidate()
    {
        stale = true;
        for (quint64 &word : bits)
            word = ~quint64(0);
        for (quint64 &word : watchedOnlyBits)
            word = 0;
        hasHighIndex = true;
    }

    Q_NEVER_INLINE void rebuild()
    {
        stale = false;
        rows.clear();
        for (quint64 &word : bits)
            word = 0;
        for (ClaimCacheEntry &entry : cache)
            entry = ClaimCacheEntry{nullptr, -1, false, nullptr};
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
                    rows.append(ClaimRow{index, id.first, id.second, HelperList(), true});
                    row = &rows.last();
                }
                if (!row->helpers.contains(helper))
                    row->helpers.append(helper);
                row->watchedOnly = row->watchedOnly && helper->claimsForWatchedSendersOnly(id);
                if (index >= bitmapBits)
                    hasHighIndex = true;
                else
                    bits[index / 64] |= quint64(1) << (index % 64);
            }
        }
        quint64 mixed[bitmapBits / 64] = {};
        for (const ClaimRow &row : qAsConst(rows)) {
            if (row.signalIndex < bitmapBits && !row.watchedOnly)
                mixed[row.signalIndex / 64] |= quint64(1) << (row.signalIndex % 64);
        }
        for (int word = 0; word < bitmapBits / 64; ++word)
            watchedOnlyBits[word] = bits[word] & ~mixed[word];
    }

    const ClaimRow *findRow(const QMetaObject *declaringClass, int localIndex) const
    {
        for (const ClaimRow &row : rows) {
            if (row.metaObject == declaringClass && row.localIndex == localIndex)
                return &row;
        }
        return nullptr;
    }

    // What the cache knows of the sender's signal; null when it knows
    // nothing, or must not remember the sender. The cache is keyed by the
    // sender's dynamic type, which costs two loads where asking the sender
    // for its meta-object costs a virtual call. Both follow the object's
    // vtable, so one type always maps to one meta-object, also while the
    // object is being constructed or destroyed.
    const ClaimCacheEntry *cached(QObject *sender, int signalIndex) const
    {
        // A dynamic meta-object belongs to its object and may differ from
        // one object of a type to the next: such senders are not cached.
        if (Q_UNLIKELY(QObjectPrivate::get(sender)->metaObject != nullptr))
            return nullptr;
        const std::type_info *type = &typeid(*sender);
        const ClaimCacheEntry &entry = cache[cacheSlot(type, signalIndex)];
        if (Q_UNLIKELY(entry.type != type || entry.signalIndex != signalIndex))
            return nullptr;
        return &entry;
    }

    // The claim row of the sender's signal, or null, remembered for the
    // sender's type when it may be.
    const ClaimRow *rowFor(QObject *sender, int signalIndex)
    {
        const ClaimRow *row = resolveRow(sender->metaObject(), signalIndex);
        if (!QObjectPrivate::get(sender)->metaObject) {
            const std::type_info *type = &typeid(*sender);
            cache[cacheSlot(type, signalIndex)] =
                ClaimCacheEntry{type, signalIndex, row && row->watchedOnly, row};
        }
        return row;
    }

    Q_NEVER_INLINE const ClaimRow *resolveRow(const QMetaObject *senderClass, int signalIndex) const
    {
        const QMetaObject *declaringClass = nullptr;
        int localIndex = -1;
        if (!TRVSignalDispatch::resolveSignal(senderClass, signalIndex, &declaringClass, &localIndex))
            return nullptr;
        return findRow(declaringClass, localIndex);
    }
};

ClaimTable claimTable;

const QMetaObjectPrivate *privateOf(const QMetaObject *metaObject)
{
    return reinterpret_cast<const QMetaObjectPrivate *>(metaObject->d.data);
}

// The first helper, in list order, that claims the emission of a signal
// that has a claim row. With several helpers a copy of them is asked: a
// helper may change the list (and so the table) while it is being asked.
TRVUserLogBaseControlHelper *findClaimer(QObject *sender, const ClaimRow *row,
                                         const QMetaObject *metaObject, int localIndex)
{
    if (row->helpers.size() == 1) {
        TRVUserLogBaseControlHelper *only = row->helpers.first();
        return only->matchesSignal(sender, metaObject, localIndex) ? only : nullptr;
    }
    const HelperList candidates = row->helpers;
    for (TRVUserLogBaseControlHelper *helper : candidates) {
        if (helper->matchesSignal(sender, metaObject, localIndex))
            return helper;
    }
    return nullptr;
}

// The rest of a begin whose signal has a claim row: out of line, so that the
// path every other emission takes stays a handful of instructions.
Q_NEVER_INLINE void beginWithRow(Frame &frame, const ClaimRow *row, QObject *sender, void **argv)
{
    // Copied before asking: the row belongs to a table a helper may rebuild.
    const QMetaObject *metaObject = row->metaObject;
    const int localIndex = row->localIndex;
    TRVUserLogBaseControlHelper *helper = findClaimer(sender, row, metaObject, localIndex);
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

// A begin past the bitmap that the claim cache cannot answer: the table is
// stale, the sender has a dynamic meta-object, or its type and index are
// new to the cache.
Q_NEVER_INLINE void beginUncached(Frame &frame, QObject *sender, int signalIndex, void **argv)
{
    if (claimTable.stale) {
        claimTable.rebuild();
        if (!claimTable.mayClaim(signalIndex))
            return;
    }
    const ClaimRow *row = claimTable.rowFor(sender, signalIndex);
    if (!row || (row->watchedOnly && !TRVWatchedObjects::mayBeWatched(sender)))
        return;
    beginWithRow(frame, row, sender, argv);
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
Q_NEVER_INLINE void closeFinishedFramesSlow(quintptr stackMark)
{
    while (frameDepth > 0 && frames[frameDepth - 1].stackMark <= stackMark)
        closeTopFrame(nullptr, false);
    untrackedDepth = 0;   // those were nested deeper still
}

inline void closeFinishedFrames(quintptr stackMark)
{
    if (Q_UNLIKELY(frameDepth > 0 && frames[frameDepth - 1].stackMark <= stackMark))
        closeFinishedFramesSlow(stackMark);
}

// The claim check of a begin whose frame is pushed.
inline void beginPushed(Frame &frame, QObject *sender, int signalIndex, void **argv)
{
    if (!claimTable.mayClaim(signalIndex))
        return;
    // A sender that no helper watches, of a signal claimed only for watched
    // senders (a hidden button's click): nobody would claim it.
    if (claimTable.claimedForWatchedOnly(signalIndex) && !TRVWatchedObjects::mayBeWatched(sender))
        return;
    const ClaimCacheEntry *entry = claimTable.stale ? nullptr : claimTable.cached(sender, signalIndex);
    if (Q_UNLIKELY(!entry)) {
        beginUncached(frame, sender, signalIndex, argv);
        return;
    }
    if (!entry->row)
        return;
    // The same for a signal whose index it shares with others.
    if (entry->watchedOnly && !TRVWatchedObjects::mayBeWatched(sender))
        return;
    beginWithRow(frame, entry->row, sender, argv);
}

// A begin that first closes finished frames, or finds the stack full.
Q_NEVER_INLINE void beginAfterFinishedFrames(QObject *sender, int signalIndex, void **argv,
                                             quintptr stackMark)
{
    closeFinishedFrames(stackMark);
    if (frameDepth == maxDepth) {
        ++untrackedDepth;
        return;
    }
    Frame &frame = frames[frameDepth++];
    frame.sender = sender;
    frame.signalIndex = signalIndex;
    frame.stackMark = stackMark;
    beginPushed(frame, sender, signalIndex, argv);
}

// An end that is not the plain pop of an unclaimed innermost frame.
Q_NEVER_INLINE void endClaimedOrLost(QObject *sender, int signalIndex)
{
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

} // namespace

bool TRVSignalDispatch::install()
{
    if (!TRVSignalHookManager::instance().isInstalled()) {
        // Frames of an earlier installation can never be closed now.
        for (Frame &frame : frames)
            frame.helper = nullptr;
        frameDepth = 0;
        untrackedDepth = 0;
        const quint32 serial = installSerial.load(std::memory_order_relaxed) + 1;
        threadInstallSerial = serial;
        installSerial.store(serial, std::memory_order_release);
    }
    return TRVSignalHookManager::instance().installHook(&TRVSignalDispatch::signalBegin,
                                                         &TRVSignalDispatch::signalEnd,
                                                         &stopHandlers);
}

// Every call this path makes is its last act, so the path of an unclaimed
// emission saves no registers: whatever is not a plain push, a bitmap test
// and a cache probe continues out of line.
void TRVSignalDispatch::signalBegin(QObject *sender, int signalIndex, void **argv)
{
    if (!onGuiThread())
        return;
    const quintptr stackMark = TRV_STACK_MARK();
    const int depth = frameDepth;
    if (Q_UNLIKELY((depth > 0 && frames[depth - 1].stackMark <= stackMark) || depth == maxDepth)) {
        beginAfterFinishedFrames(sender, signalIndex, argv, stackMark);
        return;
    }
    Frame &frame = frames[depth];
    frameDepth = depth + 1;
    frame.sender = sender;
    frame.signalIndex = signalIndex;
    frame.stackMark = stackMark;
    beginPushed(frame, sender, signalIndex, argv);
}

void TRVSignalDispatch::signalEnd(QObject *sender, int signalIndex)
{
    if (!onGuiThread())
        return;
    if (Q_UNLIKELY(untrackedDepth > 0)) {
        --untrackedDepth;
        return;
    }
    int match = frameDepth - 1;
    // The common case: the end of the innermost open emission, unclaimed.
    if (Q_LIKELY(match >= 0 && frames[match].sender == sender
                 && frames[match].signalIndex == signalIndex && !frames[match].helper)) {
        frameDepth = match;
        return;
    }
    endClaimedOrLost(sender, signalIndex);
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

void TRVSignalDispatch::claimsChanged()
{
    claimTable.invalidate();
}

int TRVSignalDispatch::depth()
{
    return frameDepth;
}
