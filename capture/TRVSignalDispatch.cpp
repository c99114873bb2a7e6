#include "TRVSignalDispatch.h"

#include "TRVControlHelperList.h"
#include "TRVLoadedModules.h"
#include "TRVSignalHookManager.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVUserLogDataManager.h"
#include "TRVWatchedObjects.h"

#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qobject_p.h>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>
#include <typeinfo>

#if defined(_MSC_VER)
#  include <intrin.h>
// Where the calling function's frame is on the real stack, also when a
// sanitizer moves locals elsewhere.
#  define TRV_STACK_MARK() reinterpret_cast<quintptr>(_AddressOfReturnAddress())
#else
// The call frame of the calling function (its canonical frame address): the
// same value wherever in the function it is taken, without a frame pointer.
#  define TRV_STACK_MARK() reinterpret_cast<quintptr>(__builtin_dwarf_cfa())
#endif

namespace {

// An emission that a helper claimed and that has not ended yet. Unclaimed
// emissions get no frame: their ends are told apart from a claimed one's by
// sender and index, and sameNested counts the unclaimed emissions of the
// same sender and signal that began inside this one.
struct Frame
{
    QObject *sender;
    int signalIndex;
    int sameNested;
    quintptr stackMark;                    // where on the stack the begin ran
    TRVUserLogBaseControlHelper *helper;
    const QMetaObject *metaObject;
    int localIndex;
    void **argv;
    bool recorded;
    quint64 generation;                    // helper list state at begin
};

// Deeper nesting of claimed emissions than this is not tracked (those
// emissions pass unclaimed); real dispatch chains stay far below it.
constexpr int maxDepth = 512;
Frame frames[maxDepth];
int frameDepth = 0;

// One word answers, on every emission, both "is this the GUI thread" and "is
// a claimed emission open": it holds the installation's serial (even), plus
// one while claimed frames are open. The installing thread keeps the serial
// in a thread-local, so the GUI thread with no claimed emission open is the
// only one whose thread-local equals the word; every other case leaves the
// path of an unclaimed emission after that one compare. Other threads hold 0
// or the serial of an older installation. Nobody holds the initial value.
// Initial-exec keeps the read a single instruction inside a shared library;
// one small variable fits the static TLS space kept for loaded libraries.
#if defined(__GNUC__) && defined(__ELF__)
#  define TRV_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#  define TRV_TLS_MODEL
#endif
thread_local quint32 threadInstallSerial TRV_TLS_MODEL = 0;
constexpr quint32 framesOpenBit = 1;
std::atomic<quint32> dispatchState{2};

inline bool onGuiThreadWithoutFrames()
{
    const quint32 own = threadInstallSerial;
    return own == dispatchState.load(std::memory_order_relaxed);
}

// For the paths that already know the fast answer was no.
inline bool onGuiThread()
{
    return threadInstallSerial == (dispatchState.load(std::memory_order_relaxed) & ~framesOpenBit);
}

// Only the GUI thread changes the bit; other threads compare the word with
// their own serial and never match either value.
void setFramesOpen(bool open)
{
    const quint32 state = dispatchState.load(std::memory_order_relaxed) & ~framesOpenBit;
    dispatchState.store(open ? state | framesOpenBit : state, std::memory_order_relaxed);
}

// The hook is being uninstalled: a serial that no thread holds makes both
// handlers return at once, also when a callback set registered over ours
// keeps calling them.
void stopHandlers()
{
    const quint32 serial = dispatchState.load(std::memory_order_relaxed) & ~framesOpenBit;
    dispatchState.store(serial + 2, std::memory_order_release);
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
    bool watchedOnly;        // every helper claims it for watched senders only
    bool fixedHelpersOnly;   // every helper is a fixed one
};

// Indices below this have a kind byte and cache slots of their own; claims
// beyond it (no Qt class has that many signals) are resolved every time.
constexpr int kindTableSize = 512;

// Stale after every change of the claims (TRVSignalDispatch::claimsChanged):
// then every index may be claimed and the cache is empty, so the next
// emission that could be claimed reaches the rebuild without the hot path
// testing for it.
struct ClaimTable
{
    // What the first test of an emission learns from its absolute index.
    enum Kind : quint8 {
        NotClaimed = 0,
        Claimed = 1,           // by some helper for any sender: ask the cache
        WatchedOnly = 2,       // only for watched senders: ask the watched table first
    };

    // What the claim check learnt about one (sender type, absolute index
    // below kindTableSize): the type's descriptor when nobody claims that
    // signal of it, the descriptor with its lowest bit set (descriptors are
    // aligned) when the claim row cacheRows[slot] does, emptySlot for nothing
    // known. A class compiled without type information has no descriptor
    // (its key reads 0): it is never cached, and emptySlot equals neither 0
    // nor any descriptor, so such a class always takes the walk.
    // Direct-mapped on (type + index) modulo the size, which equals the
    // index range: one type's indices never share a slot, so the type alone
    // identifies an entry. A collision of two types only costs the walk of
    // the sender's meta-object chain again. Emptied whenever the claims change.
    static constexpr int cacheSize = kindTableSize;
    static constexpr quintptr claimedBit = 1;
    static constexpr quintptr emptySlot = ~quintptr(0);

    quint8 kinds[kindTableSize];
    quintptr cache[cacheSize];
    qint16 cacheRows[cacheSize];
    bool stale = true;
    bool hasHighIndex = true;              // a claim at or beyond kindTableSize
    quint64 unloadsSeen = 0;               // shared objects unloaded when the cache was emptied
    QVector<ClaimRow> rows;

    ClaimTable() { invalidate(); }

    Kind kindOf(int signalIndex) const
    {
        const unsigned index = unsigned(signalIndex);
        if (Q_LIKELY(index < unsigned(kindTableSize)))
            return Kind(kinds[index]);
        return signalIndex >= 0 && hasHighIndex ? Claimed : NotClaimed;
    }

    static int cacheSlot(quintptr type, int signalIndex)
    {
        // Type descriptors are static data a few dozen bytes apart: the
        // address bits above the alignment, moved on by the index.
        return int(((type >> 3) + unsigned(signalIndex)) & (cacheSize - 1));
    }

    void clearCache()
    {
        for (quintptr &entry : cache)
            entry = emptySlot;
    }

    void invalidate()
    {
        stale = true;
        for (quint8 &kind : kinds)
            kind = Claimed;
        hasHighIndex = true;
        clearCache();
    }

    Q_NEVER_INLINE void rebuild()
    {
        stale = false;
        rows.clear();
        clearCache();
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
                    rows.append(ClaimRow{index, id.first, id.second, HelperList(), true, true});
                    row = &rows.last();
                }
                if (!row->helpers.contains(helper))
                    row->helpers.append(helper);
                row->watchedOnly = row->watchedOnly && helper->claimsForWatchedSendersOnly(id);
                row->fixedHelpersOnly = row->fixedHelpersOnly && TRVControlHelperList::isFixed(helper);
                if (index >= kindTableSize)
                    hasHighIndex = true;
            }
        }
        // An index is watched-only when every row at it is, and only while
        // the table of watched objects is complete.
        const bool watchedTableComplete = TRVWatchedObjects::isComplete();
        for (quint8 &kind : kinds)
            kind = NotClaimed;
        for (const ClaimRow &row : qAsConst(rows)) {
            if (row.signalIndex >= kindTableSize)
                continue;
            quint8 &kind = kinds[row.signalIndex];
            const Kind own = row.watchedOnly && watchedTableComplete ? WatchedOnly : Claimed;
            kind = kind == NotClaimed ? own
                 : (kind == WatchedOnly && own == WatchedOnly ? WatchedOnly : Claimed);
        }
    }

    int findRow(const QMetaObject *declaringClass, int localIndex) const
    {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).metaObject == declaringClass && rows.at(i).localIndex == localIndex)
                return i;
        }
        return -1;
    }

    // The cache is keyed by the sender's dynamic type, which costs two loads
    // where asking the sender for its meta-object costs a virtual call. Both
    // follow the object's vtable, so one type always maps to one meta-object,
    // also while the object is being constructed or destroyed. A dynamic
    // meta-object belongs to its object and may differ from one object of a
    // type to the next: such senders are never answered from the cache.
    static bool cacheable(QObject *sender)
    {
        return Q_LIKELY(QObjectPrivate::get(sender)->metaObject == nullptr);
    }
    static quintptr typeKey(QObject *sender)
    {
        return reinterpret_cast<quintptr>(&typeid(*sender));
    }

    // Whether the cache knows that nobody claims the signal. Only for
    // indices below kindTableSize.
    bool cachedUnclaimed(QObject *sender, int signalIndex) const
    {
        if (!cacheable(sender))
            return false;
        const quintptr type = typeKey(sender);
        return cache[cacheSlot(type, signalIndex)] == type;
    }

    // The claim row of the sender's signal, or -1, remembered for the
    // sender's type when it may be.
    int rowFor(QObject *sender, int signalIndex)
    {
        const quintptr type = unsigned(signalIndex) < unsigned(kindTableSize) && cacheable(sender)
                            ? typeKey(sender) : 0;
        const bool inCache = type != 0;
        const int slot = inCache ? cacheSlot(type, signalIndex) : 0;
        if (inCache && cache[slot] == (type | claimedBit))
            return cacheRows[slot];
        const int row = resolveRow(sender->metaObject(), signalIndex);
        if (inCache) {
            cache[slot] = row < 0 ? type : (type | claimedBit);
            cacheRows[slot] = qint16(row);
        }
        return row;
    }

    Q_NEVER_INLINE int resolveRow(const QMetaObject *senderClass, int signalIndex) const
    {
        const QMetaObject *declaringClass = nullptr;
        int localIndex = -1;
        if (!TRVSignalDispatch::resolveSignal(senderClass, signalIndex, &declaringClass, &localIndex))
            return -1;
        return findRow(declaringClass, localIndex);
    }
};

// Never destroyed: a host that leaves without deleting the service (exit()
// from a slot, a return from main) runs its own static destructors after
// this library's, and they may still emit. Every emission of the process
// may read this table until the very end.
union ClaimTableStorage
{
    ClaimTable table;
    ClaimTableStorage() : table() {}
    ~ClaimTableStorage() {}
};
ClaimTableStorage claimTableStorage;
ClaimTable &claimTable = claimTableStorage.table;

const QMetaObjectPrivate *privateOf(const QMetaObject *metaObject)
{
    return reinterpret_cast<const QMetaObjectPrivate *>(metaObject->d.data);
}

// The first helper, in list order, that claims the emission of a signal
// that has a claim row. With several helpers a copy of them is asked: a
// helper may change the list (and so the table) while it is being asked.
TRVUserLogBaseControlHelper *findClaimer(QObject *sender, const ClaimRow &row,
                                         const QMetaObject *metaObject, int localIndex)
{
    if (row.helpers.size() == 1) {
        TRVUserLogBaseControlHelper *only = row.helpers.first();
        return only->matchesSignal(sender, metaObject, localIndex) ? only : nullptr;
    }
    const HelperList candidates = row.helpers;
    for (TRVUserLogBaseControlHelper *helper : candidates) {
        if (helper->matchesSignal(sender, metaObject, localIndex))
            return helper;
    }
    return nullptr;
}

// Whether a fixed helper's before and after steps may act. The fixed
// helpers act in them only through their data managers, on a pending
// trigger (opening a record) or an open record (its state, its end).
bool hasPendingWork(TRVUserLogBaseControlHelper *helper)
{
    for (TRVUserLogDataManager *dataManager : helper->dataManagers()) {
        if (dataManager->trigger() || !dataManager->records().isEmpty())
            return true;
    }
    return false;
}

// The rest of a begin whose signal has a claim row: out of line, so that the
// path every other emission takes stays a handful of instructions. Returns
// whether a helper claimed the emission (and a frame was pushed for it).
Q_NEVER_INLINE bool beginWithRow(QObject *sender, int rowIndex, void **argv, quintptr stackMark)
{
    const ClaimRow &row = claimTable.rows.at(rowIndex);
    // The same test as for a watched-only index, for a signal whose index
    // it shares with signals claimed for any sender.
    if (row.watchedOnly && !TRVWatchedObjects::mayBeWatched(sender))
        return false;
    if (frameDepth == maxDepth)
        return false;
    // Copied before asking: the row belongs to a table a helper may rebuild.
    const QMetaObject *metaObject = row.metaObject;
    const int localIndex = row.localIndex;
    const int signalIndex = row.signalIndex;
    const bool fixedHelpersOnly = row.fixedHelpersOnly;
    TRVUserLogBaseControlHelper *helper = findClaimer(sender, row, metaObject, localIndex);
    if (!helper)
        return false;
    // A fixed helper's steps act only through its data managers: with no
    // pending trigger and no open record there, both would do nothing (a
    // change made by the host's code, the common case). The emission then
    // passes as an unclaimed one; no other helper is asked, as before.
    if (fixedHelpersOnly && !hasPendingWork(helper))
        return false;
    Frame &frame = frames[frameDepth];
    frame.sender = sender;
    frame.signalIndex = signalIndex;
    frame.sameNested = 0;
    frame.stackMark = stackMark;
    frame.helper = helper;
    frame.metaObject = metaObject;
    frame.localIndex = localIndex;
    frame.argv = argv;
    frame.recorded = false;
    frame.generation = TRVControlHelperList::generation();
    if (frameDepth++ == 0)
        setFramesOpen(true);
    // The frame stays valid while the before step nests further emissions:
    // frames live in a fixed array.
    helper->beforeSignal(sender, metaObject, localIndex, argv, &frame.recorded);
    return true;
}

// A begin that the claim cache did not answer with "nobody": the table is
// stale, the sender has a dynamic meta-object, its type and index are new
// to the cache, or the signal is claimed.
Q_NEVER_INLINE bool beginUncached(QObject *sender, int signalIndex, void **argv, quintptr stackMark)
{
    if (claimTable.stale) {
        claimTable.rebuild();
        const ClaimTable::Kind kind = claimTable.kindOf(signalIndex);
        if (kind == ClaimTable::NotClaimed)
            return false;
        if (kind == ClaimTable::WatchedOnly && !TRVWatchedObjects::mayBeWatched(sender))
            return false;
    }
    const int row = claimTable.rowFor(sender, signalIndex);
    if (row < 0)
        return false;
    return beginWithRow(sender, row, argv, stackMark);
}

// The claim check of a begin. Returns whether a helper claimed the emission.
inline bool claimCheck(QObject *sender, int signalIndex, void **argv, quintptr stackMark)
{
    const ClaimTable::Kind kind = claimTable.kindOf(signalIndex);
    if (Q_LIKELY(kind == ClaimTable::NotClaimed))
        return false;
    // A sender that no helper watches, of a signal claimed only for watched
    // senders (a hidden button's click): nobody would claim it.
    if (kind == ClaimTable::WatchedOnly && !TRVWatchedObjects::mayBeWatched(sender))
        return false;
    if (Q_LIKELY(unsigned(signalIndex) < unsigned(kindTableSize)
                 && claimTable.cachedUnclaimed(sender, signalIndex)))
        return false;
    return beginUncached(sender, signalIndex, argv, stackMark);
}

// The rest of a begin whose index below kindTableSize some claim has, when
// the claim cache did not answer "nobody". Like every function the handlers
// hand over to, it takes the stack mark itself: entered from the handler's
// own frame (by a jump, or by a call where the compiler makes no tail
// calls), it sees the handler's call frame, so marks taken in any of them
// compare as the handlers' own would.
Q_NEVER_INLINE void beginOfClaimedIndex(QObject *sender, int signalIndex, void **argv)
{
    beginUncached(sender, signalIndex, argv, TRV_STACK_MARK());
}

// The claim check of a begin at an index beyond kindTableSize.
Q_NEVER_INLINE void beginOfHighIndex(QObject *sender, int signalIndex, void **argv)
{
    claimCheck(sender, signalIndex, argv, TRV_STACK_MARK());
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
    if (frameDepth == 0)
        return;
    Frame &frame = frames[--frameDepth];
    if (frameDepth == 0)
        setFramesOpen(false);
    TRVUserLogBaseControlHelper *helper = frame.helper;
    frame.helper = nullptr;
    if (!helper)
        return;
    if (frame.generation != TRVControlHelperList::generation() && !helperStillListed(helper))
        return;
    // Copies: the after step may emit, and its frames reuse this slot.
    const QMetaObject *metaObject = frame.metaObject;
    const int localIndex = frame.localIndex;
    void **argv = ended ? frame.argv : nullptr;
    bool recorded = frame.recorded;
    helper->afterSignal(ended ? sender : nullptr, metaObject, localIndex, argv, &recorded);
}

// Frames at or beyond a stack mark are over: a live emission's slots, and
// so everything they emit, run deeper. (The stack grows downwards on every
// supported platform.) Such a frame lost its end because its sender was
// destroyed.
void closeFramesAbove(quintptr stackMark, bool includingEqual)
{
    while (frameDepth > 0
           && (frames[frameDepth - 1].stackMark < stackMark
               || (includingEqual && frames[frameDepth - 1].stackMark == stackMark)))
        closeTopFrame(nullptr, false);
}

// The open frame an emission of sender's signal belongs to, innermost first,
// or -1.
int findFrame(QObject *sender, int signalIndex)
{
    int match = frameDepth - 1;
    while (match >= 0 && (frames[match].sender != sender || frames[match].signalIndex != signalIndex))
        --match;
    return match;
}

// The begin and end callbacks of one emission run from the same frame of
// Qt's activation: their marks are equal where the handlers jump on, and a
// few words apart where a build makes calls instead. An emission nested in
// it runs at least one activation frame (and a slot's) deeper.
constexpr quintptr sameActivationSlack = 128;

// The open frame an end at stackMark closes, innermost first, or -1. A
// frame that began deeper than the end runs is not its: that frame's own
// end never came (its slot threw and a slot further out caught it).
int findFrameForEnd(QObject *sender, int signalIndex, quintptr stackMark)
{
    int match = frameDepth - 1;
    while (match >= 0
           && (frames[match].sender != sender || frames[match].signalIndex != signalIndex
               || frames[match].stackMark + sameActivationSlack < stackMark))
        --match;
    return match;
}

// A begin on the GUI thread while claimed emissions are open, or a begin on
// another thread.
Q_NEVER_INLINE void beginWithFramesOpen(QObject *sender, int signalIndex, void **argv)
{
    if (!onGuiThread())
        return;
    const quintptr stackMark = TRV_STACK_MARK();
    // A begin at the same stack depth as an open frame, or above it, proves
    // that frame's emission is over.
    closeFramesAbove(stackMark, true);
    if (claimCheck(sender, signalIndex, argv, stackMark))
        return;
    // Unclaimed: its end must not be taken for the end of an open claimed
    // emission of the same sender and signal.
    const int match = findFrame(sender, signalIndex);
    if (match >= 0)
        ++frames[match].sameNested;
}

// An end on the GUI thread while claimed emissions are open, or an end on
// another thread.
Q_NEVER_INLINE void endWithFramesOpen(QObject *sender, int signalIndex)
{
    if (!onGuiThread())
        return;
    const quintptr stackMark = TRV_STACK_MARK();
    int match = findFrameForEnd(sender, signalIndex, stackMark);
    if (match < 0) {
        // The end of an unclaimed emission (or one that began before the
        // hook was installed): whatever began inside it is over.
        closeFramesAbove(stackMark, false);
        return;
    }
    // The end of an unclaimed re-entry of the same signal runs inside this
    // emission's slots, deeper than its begin. An end at the begin's own
    // depth is the claimed emission's: a re-entry whose end never came (its
    // slot threw, and a slot of this emission caught it) is over by then.
    if (frames[match].sameNested > 0 && stackMark + sameActivationSlack < frames[match].stackMark) {
        --frames[match].sameNested;
        return;
    }
    // Frames above the match are over (ends come last in, first out); their
    // senders were destroyed. Their after steps run host code (a delivery),
    // which may end frames itself: the match is looked up again after each.
    while (frameDepth - 1 > match) {
        closeTopFrame(nullptr, false);
        match = findFrameForEnd(sender, signalIndex, stackMark);
        if (match < 0)
            return;
    }
    closeTopFrame(sender, true);
}

} // namespace

bool TRVSignalDispatch::install()
{
    if (!TRVSignalHookManager::instance().isInstalled()) {
        // Frames of an earlier installation keep their place on the stack
        // (an install may run inside one of their after steps, which are
        // still to pop them) but lose their helpers: they close doing nothing.
        for (Frame &frame : frames)
            frame.helper = nullptr;
        const quint32 serial = (dispatchState.load(std::memory_order_relaxed) & ~framesOpenBit) + 2;
        threadInstallSerial = serial;
        dispatchState.store(frameDepth > 0 ? serial | framesOpenBit : serial, std::memory_order_release);
    }
    return TRVSignalHookManager::instance().installHook(&TRVSignalDispatch::signalBegin,
                                                         &TRVSignalDispatch::signalEnd,
                                                         &stopHandlers);
}

// The path of an unclaimed emission: one compare answers the thread and
// whether claimed emissions are open, one table byte the index; a signal
// claimed at that index costs a probe of the watched table or of the claim
// cache. Every call it makes is its last act, so it saves no registers, and
// the functions it hands over to take the stack mark themselves.
void TRVSignalDispatch::signalBegin(QObject *sender, int signalIndex, void **argv)
{
    if (Q_UNLIKELY(!onGuiThreadWithoutFrames())) {
        beginWithFramesOpen(sender, signalIndex, argv);
        return;
    }
    if (Q_LIKELY(unsigned(signalIndex) < unsigned(kindTableSize))) {
        const ClaimTable::Kind kind = ClaimTable::Kind(claimTable.kinds[signalIndex]);
        if (Q_LIKELY(kind == ClaimTable::NotClaimed))
            return;
        // A sender that no helper watches, of a signal claimed only for
        // watched senders (a hidden button's click): nobody would claim it.
        if (kind == ClaimTable::WatchedOnly && !TRVWatchedObjects::isWatchedInCompleteTable(sender))
            return;
        if (Q_LIKELY(claimTable.cachedUnclaimed(sender, signalIndex)))
            return;
        beginOfClaimedIndex(sender, signalIndex, argv);
        return;
    }
    beginOfHighIndex(sender, signalIndex, argv);
}

// With no claimed emission open, an end has nothing to pair.
void TRVSignalDispatch::signalEnd(QObject *sender, int signalIndex)
{
    if (Q_LIKELY(onGuiThreadWithoutFrames()))
        return;
    endWithFramesOpen(sender, signalIndex);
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

void TRVSignalDispatch::checkUnloadedModules()
{
    // Emptied only: the claims are the same, the classes behind the
    // remembered addresses may not be.
    const quint64 unloads = TRVLoadedModules::unloadCount();
    if (unloads != claimTable.unloadsSeen) {
        claimTable.unloadsSeen = unloads;
        claimTable.clearCache();
    }
}

Q_NEVER_INLINE void TRVSignalDispatch::closeLostFrames()
{
    // Every emission still running encloses this call, so its frame lies
    // above this one on the stack; one below it is over.
    if (frameDepth > 0 && onGuiThread())
        closeFramesAbove(TRV_STACK_MARK(), false);
}

void TRVSignalDispatch::standAside()
{
    stopHandlers();
}

int TRVSignalDispatch::depth()
{
    return frameDepth;
}
