#pragma once

#include <QtGlobal>

class QObject;

// Every object that some control helper watches, with the number of helpers
// watching it. The signal hook asks it on emissions whose signal is claimed
// only for watched senders, so that a sender nobody watches (a hidden
// button, a line edit of a closed form) is turned away with one probe of a
// flat table, whatever the number of watched widgets. GUI thread only.
class TRVWatchedObjects
{
public:
    static void add(const QObject *obj);
    static void remove(const QObject *obj);

    // False only for an object no helper watches.
    static bool mayBeWatched(const QObject *obj)
    {
        if (Q_UNLIKELY(!s_table.complete))
            return true;
        return isWatchedInCompleteTable(obj);
    }

    // mayBeWatched for a caller that knows the table is complete (the signal
    // hook's table of watched-only indices is only made while it is).
    static bool isWatchedInCompleteTable(const QObject *obj)
    {
        const quintptr key = reinterpret_cast<quintptr>(obj);
        const quintptr mask = s_table.mask;
        const quintptr *keys = s_table.keys;
        for (quintptr slot = hash(key) & mask;; slot = (slot + 1) & mask) {
            const quintptr found = keys[slot];
            // Empty first: a null object would match an empty slot.
            if (found == emptyKey)
                return false;
            if (found == key)
                return true;
        }
    }
    static bool isComplete() { return s_table.complete; }

    // How many helpers watch obj.
    static int count(const QObject *obj);
    static int size() { return s_size; }

private:
    // Open addressing with linear probing; at most half the slots are in use
    // (live or removed), so every probe ends at an empty slot, and the table
    // grows to eight slots per live key, so that a probe for an object
    // nobody watches mostly ends at its first slot.
    static constexpr quintptr emptyKey = 0;
    static constexpr quintptr removedKey = 1;   // no object lives at address 1

    static quintptr hash(quintptr key)
    {
        // Objects are heap blocks 16 bytes apart or more: multiplicative
        // hashing spreads the bits above that alignment over the slot number.
        // The multiplier (the 32-bit golden ratio, sign-extended) fits the
        // multiply instruction's immediate.
        return quintptr((quint64(key >> 4) * quint64(Q_INT64_C(-1640531535))) >> 32);
    }
    static quintptr findSlot(quintptr key);
    static void rehash(quintptr capacity);

    // What the lookup reads, together in one cache line.
    struct alignas(64) Table
    {
        quintptr *keys;
        quintptr mask;
        bool complete;   // false once an object could not be added
    };
    static Table s_table;
    static int *s_counts;
    static int s_size;   // live keys
    static int s_used;   // live and removed keys
};
