#pragma once

#include <QString>

#include <functional>

// Which of the records that tell where users get stuck the settings switch
// on. Each kind is delivered only for the urls the settings list: a control's
// location followed by "-DeadClick" or "-RageClick", a recorded action's url
// followed by "-Slow". A host whose settings name none of them gets none, and
// the capture does no work for them.
struct TRVFrustrationSettings
{
    enum Kind { NoKind, DeadClick, RageClick, SlowCommand };

    // A press and release on a disabled control.
    bool deadClicks = false;
    // Three presses or more within a second on one control.
    bool rageClicks = false;
    // A recorded action that kept the event loop busy past its threshold.
    bool slowCommands = false;
    // The lowest threshold any "-Slow" entry sets: a shorter action needs no
    // lookup at all.
    int lowestSlowThresholdMs = 0;
    // The configuration text that answers a url (empty: not configured).
    std::function<QString(const QString &url)> configFor;

    bool any() const { return deadClicks || rageClicks || slowCommands; }

    // Takes in one settings entry (its key and its configuration text).
    void addEntry(const QString &key, const QString &config);

    static constexpr int defaultSlowThresholdMs = 1000;

    // "-DeadClick", "-RageClick", "-Slow"; empty for NoKind.
    static QString suffix(Kind kind);
    // The kind a url or settings key ends in.
    static Kind kindOf(const QString &url);
    // The configuration field of a "-Slow" entry that sets its threshold in
    // milliseconds: "fnSlowThreshold".
    static QString thresholdField();
    // The threshold a "-Slow" entry's configuration text sets; the default
    // when it has no such field, or when the field is not a whole number of
    // zero or more (valid false then).
    static int slowThresholdMs(const QString &config, bool *valid = nullptr);
    // The field's text in config, or a null string when it has none.
    static QString thresholdText(const QString &config);
};
