#pragma once

#include <QtCore/private/qobject_p.h>

// Whether any signal-spy callback is active. After the library removes its
// hook it leaves an inert set (all callbacks null) registered rather than
// none, which Qt treats exactly like no set.
inline bool spyCallbacksActive()
{
    const QSignalSpyCallbackSet *set = qt_signal_spy_callback_set.loadAcquire();
    return set
        && (set->signal_begin_callback || set->signal_end_callback || set->slot_begin_callback
            || set->slot_end_callback);
}
