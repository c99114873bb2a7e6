/*
 * Turns settings entries into the switches and the lowest threshold that the detector tests before
 * it looks up a url. Entries are sorted by the ending of their key, and the same suffixes build
 * the record urls, so both sides must agree.
 */
#include "TRVFrustrationSettings.h"

#include <QStringList>

#include <algorithm>

void TRVFrustrationSettings::addEntry(const QString &key, const QString &config)
{
    if (config.isEmpty())
        return;   // the library drops such an entry's records
    switch (kindOf(key)) {
    case DeadClick:
        deadClicks = true;
        break;
    case RageClick:
        rageClicks = true;
        break;
    case SlowCommand: {
        // A malformed threshold still switches the kind on, with the default of 1000 ms.
        const int threshold = slowThresholdMs(config);
        // slowCommands tells whether a threshold was stored before, so it must be set after this
        // line. Entries of 1500 and 800 leave 800; taking the minimum with the initial 0 would
        // keep 0 and defeat the early exit.
        lowestSlowThresholdMs = slowCommands ? std::min(lowestSlowThresholdMs, threshold) : threshold;
        slowCommands = true;
        break;
    }
    case NoKind:
        break;
    }
}

QString TRVFrustrationSettings::suffix(Kind kind)
{
    switch (kind) {
    case DeadClick:
        return QStringLiteral("-DeadClick");
    case RageClick:
        return QStringLiteral("-RageClick");
    case SlowCommand:
        return QStringLiteral("-Slow");
    case NoKind:
        break;
    }
    return QString();
}

TRVFrustrationSettings::Kind TRVFrustrationSettings::kindOf(const QString &url)
{
    // No suffix ends in another, so the order does not affect the result.
    for (Kind kind : {DeadClick, RageClick, SlowCommand}) {
        if (url.endsWith(suffix(kind)))
            return kind;
    }
    return NoKind;
}

QString TRVFrustrationSettings::thresholdField()
{
    return QStringLiteral("fnSlowThreshold");
}

QString TRVFrustrationSettings::thresholdText(const QString &config)
{
    // Read as the record assembly reads pairs: a part with exactly one "=",
    // spaces dropped from the field name, a later pair replacing an earlier.
    QString text;
    const QStringList parts = config.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() != 2)
            continue;
        QString field = pieces.at(0);
        field.remove(QLatin1Char(' '));
        if (field == thresholdField())
            text = pieces.at(1);
    }
    return text;
}

int TRVFrustrationSettings::slowThresholdMs(const QString &config, bool *valid)
{
    const QString text = thresholdText(config);
    bool ok = true;
    int threshold = defaultSlowThresholdMs;
    // Null means the field is absent, which counts as valid; "-5" or "abc" also gives the default,
    // but as invalid.
    if (!text.isNull()) {
        const int value = text.trimmed().toInt(&ok, 10);
        ok = ok && value >= 0;
        if (ok)
            threshold = value;
    }
    if (valid)
        *valid = ok;
    return threshold;
}
