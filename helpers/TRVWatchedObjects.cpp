#include "TRVWatchedObjects.h"

#include "TRVSignalDispatch.h"

#include <cstdlib>

namespace {

// The table before the first object is watched: one empty slot, so that
// contains() needs no test for a missing table.
quintptr initialKeys[1] = {0};
int initialCounts[1] = {0};

} // namespace

TRVWatchedObjects::Table TRVWatchedObjects::s_table = {initialKeys, 0, true};
int *TRVWatchedObjects::s_counts = initialCounts;
int TRVWatchedObjects::s_size = 0;
int TRVWatchedObjects::s_used = 0;

quintptr TRVWatchedObjects::findSlot(quintptr key)
{
    for (quintptr slot = hash(key) & s_table.mask;; slot = (slot + 1) & s_table.mask) {
        if (s_table.keys[slot] == key || s_table.keys[slot] == emptyKey)
            return slot;
    }
}

void TRVWatchedObjects::rehash(quintptr capacity)
{
    quintptr *oldKeys = s_table.keys;
    int *oldCounts = s_counts;
    const quintptr oldCapacity = s_table.mask + 1;

    auto *keys = static_cast<quintptr *>(std::calloc(capacity, sizeof(quintptr)));
    auto *counts = static_cast<int *>(std::calloc(capacity, sizeof(int)));
    if (!keys || !counts) {
        // Keep the old table: still correct, only fuller.
        std::free(keys);
        std::free(counts);
        return;
    }
    s_table.keys = keys;
    s_counts = counts;
    s_table.mask = capacity - 1;
    s_used = s_size;
    for (quintptr i = 0; i < oldCapacity; ++i) {
        const quintptr key = oldKeys[i];
        if (key == emptyKey || key == removedKey)
            continue;
        const quintptr slot = findSlot(key);
        s_table.keys[slot] = key;
        s_counts[slot] = oldCounts[i];
    }
    if (oldKeys != initialKeys) {
        std::free(oldKeys);
        std::free(oldCounts);
    }
}

void TRVWatchedObjects::add(const QObject *obj)
{
    const quintptr key = reinterpret_cast<quintptr>(obj);
    if (key == emptyKey || key == removedKey)
        return;
    quintptr slot = findSlot(key);
    if (s_table.keys[slot] == key) {
        ++s_counts[slot];
        return;
    }
    // Grow (or clean out removed keys) before the table is half used.
    if (quintptr(s_used + 1) * 2 > s_table.mask + 1) {
        quintptr capacity = 64;
        while (quintptr(s_size + 1) * 8 > capacity)
            capacity *= 2;
        rehash(capacity);
        if (quintptr(s_used + 1) >= s_table.mask + 1) {
            // Out of memory and no room left: answer "maybe" for everyone
            // rather than turn a watched sender away.
            s_table.complete = false;
            // The signal hook turns unwatched senders away only while the
            // table is complete.
            TRVSignalDispatch::claimsChanged();
            return;
        }
        slot = findSlot(key);
    }
    // A removed key on the way to the empty slot can be reused.
    for (quintptr probe = hash(key) & s_table.mask; probe != slot; probe = (probe + 1) & s_table.mask) {
        if (s_table.keys[probe] == removedKey) {
            s_table.keys[probe] = key;
            s_counts[probe] = 1;
            ++s_size;
            return;
        }
    }
    s_table.keys[slot] = key;
    s_counts[slot] = 1;
    ++s_size;
    ++s_used;
}

void TRVWatchedObjects::remove(const QObject *obj)
{
    const quintptr key = reinterpret_cast<quintptr>(obj);
    if (key == emptyKey || key == removedKey)
        return;
    const quintptr slot = findSlot(key);
    if (s_table.keys[slot] != key)
        return;
    if (--s_counts[slot] > 0)
        return;
    s_table.keys[slot] = removedKey;
    s_counts[slot] = 0;
    --s_size;
    // Removed keys lengthen every probe that passes them, also the probes
    // for objects nobody watches. Once most used slots are removed ones
    // (a large form was hidden), the table is rebuilt without them; that
    // costs one pass over it per as many removals as it has slots in use.
    if (s_used > 64 && s_used - s_size > 3 * s_size)
        rehash(s_table.mask + 1);
}

int TRVWatchedObjects::count(const QObject *obj)
{
    const quintptr key = reinterpret_cast<quintptr>(obj);
    if (key == emptyKey || key == removedKey)
        return 0;
    const quintptr slot = findSlot(key);
    return s_table.keys[slot] == key ? s_counts[slot] : 0;
}
