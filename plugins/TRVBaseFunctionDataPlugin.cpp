/*
 * Rewrites the location of a user-log record and uses the result to pick the function data copied
 * for it. Derived constructors fill the three tables through the add and append helpers, and the
 * record methods then only read them. Lookups compare the whole location, so "%" in a pattern is
 * an ordinary character and not a wildcard. For that reason adjustLocation has to run before
 * collectFunctionData when a pattern is registered in its rewritten form.
 */
#include "TRVBaseFunctionDataPlugin.h"

#include "ITRVUserLogFunction.h"
#include "TRVUserLogLogging.h"

namespace {

// Gives the text before the first "-", or the whole text if there is none, so a pattern that is
// only a frame path still matches a master prefix.
QString framePathPart(const QString &text)
{
    const int dash = text.indexOf(QLatin1Char('-'));
    return dash < 0 ? text : text.left(dash);
}

} // namespace

void TRVBaseFunctionDataPlugin::collectData(TRVUserLogRecord &)
{
}

void TRVBaseFunctionDataPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // The replacement is not looked up again, so chained aliases are not followed.
    const auto alias = m_aliasTable.constFind(record.location);
    if (alias != m_aliasTable.constEnd())
        record.location = alias.value();
}

void TRVBaseFunctionDataPlugin::collectFunctionData(ITRVUserLogFunction *function,
                                                    TRVUserLogRecord &record)
{
    // A location without an entry is the normal case and leaves the data untouched, as does a null
    // function.
    const auto keys = m_functionKeyTable.constFind(record.location);
    if (keys == m_functionKeyTable.constEnd() || !function)
        return;
    copyKeys(keys.value(), function->functionData(), record.data);
}

void TRVBaseFunctionDataPlugin::collectLogData(ITRVUserLogFunction *function,
                                               const QString &location, QJsonObject &json)
{
    const auto keys = m_logKeyTable.constFind(location);
    if (keys == m_logKeyTable.constEnd() || !function)
        return;
    copyKeys(keys.value(), function->functionData(), json);
}

void TRVBaseFunctionDataPlugin::copyKeys(const QStringList &keys, const QJsonObject &source,
                                         QJsonObject &target)
{
    for (const QString &key : keys) {
        const auto value = source.constFind(key);
        if (value != source.constEnd()) {
            target.insert(key, value.value());
        } else {
            // A listed key that the function does not supply is logged and stored as an empty
            // string, so the target holds every listed key either way.
            TRVUserLogLogging::error(QStringLiteral("function 的 key 不匹配: %1").arg(key));
            target.insert(key, QString());
        }
    }
}

void TRVBaseFunctionDataPlugin::generaliseLocation(TRVUserLogRecord &record, const QString &marker)
{
    if (marker.isEmpty() || !record.location.contains(marker))
        return;
    // With the marker "-Dlg", "Job|A-Dlg-OK" becomes "%-Dlg-OK", while "%|A-Dlg-OK" stays as it
    // is.
    const int first = record.location.indexOf(marker);
    // Only the first field matters: it becomes "%" unless it already has one.
    if (QStringView(record.location).left(first).contains(QLatin1Char('%')))
        return;
    record.location = QStringLiteral("%") + record.location.mid(first);
}

const QStringList &TRVBaseFunctionDataPlugin::masterFramePrefixes()
{
    // The entries contain no "-", which lets the add helpers compare them directly with the result
    // of framePathPart.
    static const QStringList prefixes = {
        QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master"),
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master"),
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master"),
    };
    return prefixes;
}

void TRVBaseFunctionDataPlugin::addLogKeys(const QString &pattern, const QStringList &keys)
{
    const QString head = framePathPart(pattern);
    const QStringList &prefixes = masterFramePrefixes();
    // A pattern starting with the BQ path and "-X" is also stored under the measure and resource
    // summary paths, so one call makes three entries. Any other head makes one.
    if (prefixes.contains(head)) {
        for (const QString &other : prefixes) {
            if (other != head)
                m_logKeyTable.insert(QString(pattern).replace(head, other), keys);
        }
    }
    m_logKeyTable.insert(pattern, keys);
}

void TRVBaseFunctionDataPlugin::addLogKey(const QString &pattern, const QString &key)
{
    addLogKeys(pattern, QStringList{key});
}

void TRVBaseFunctionDataPlugin::addAlias(const QString &pattern, const QString &replacement)
{
    const QString head = framePathPart(pattern);
    const QString replacementHead = framePathPart(replacement);
    const QStringList &prefixes = masterFramePrefixes();
    // Widening needs the same master path on both sides; otherwise only the given pair is stored.
    if (head == replacementHead && prefixes.contains(head)) {
        for (const QString &other : prefixes) {
            if (other != head) {
                m_aliasTable.insert(QString(pattern).replace(head, other),
                                    QString(replacement).replace(replacementHead, other));
            }
        }
    }
    m_aliasTable.insert(pattern, replacement);
}

void TRVBaseFunctionDataPlugin::appendFunctionKeys(const QString &pattern, const QStringList &keys)
{
    // The first use of a pattern creates an empty list, so several calls can build up one entry.
    m_functionKeyTable[pattern].append(keys);
}

void TRVBaseFunctionDataPlugin::appendFunctionKeys(const QVector<PatternKeys> &rows)
{
    for (const PatternKeys &row : rows)
        appendFunctionKeys(row.pattern, row.keys);
}

void TRVBaseFunctionDataPlugin::appendLogKeys(const QString &pattern, const QStringList &keys)
{
    m_logKeyTable[pattern].append(keys);
}

void TRVBaseFunctionDataPlugin::replaceFirstField(QString &location, const QString &separator,
                                                  const QString &replacement)
{
    // With "-" as separator, "Job|A-Dlg-OK" becomes "%-Dlg-OK"; the separator itself is kept.
    const int at = location.indexOf(separator);
    location = at < 0 ? replacement : replacement + location.mid(at);
}

void TRVBaseFunctionDataPlugin::replaceFramePath(QString &location, const QString &replacement)
{
    replaceFirstField(location, QStringLiteral("-"), replacement);
}

bool TRVBaseFunctionDataPlugin::containsAny(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

QStringList TRVBaseFunctionDataPlugin::controlStateFields(const TRVUserLogRecord &record)
{
    // A missing control state gives a list with one empty field, so callers must check the size
    // before indexing. Text that itself contains "-" is spread over several fields.
    return record.data.value(QStringLiteral("fnControlState")).toString().split(QLatin1Char('-'));
}
