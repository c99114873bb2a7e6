#pragma once

#include "TRVUserLogRecord.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

class ITRVUserLogFunction;

// Base of every function data plugin. Most plugins are pure data: their
// constructor fills the three tables and they override nothing. Tables are
// filled once and read-only afterwards; a plugin keeps no state between
// records.
class TRVBaseFunctionDataPlugin
{
public:
    TRVBaseFunctionDataPlugin() = default;
    virtual ~TRVBaseFunctionDataPlugin() = default;

    TRVBaseFunctionDataPlugin(const TRVBaseFunctionDataPlugin &) = delete;
    TRVBaseFunctionDataPlugin &operator=(const TRVBaseFunctionDataPlugin &) = delete;

    // Adds keys to the record's data. Base: nothing.
    virtual void collectData(TRVUserLogRecord &record);
    // Rewrites the record's location. Base: one alias-table lookup.
    virtual void adjustLocation(TRVUserLogRecord &record);
    // Copies function data keys listed for the record's location into its data.
    virtual void collectFunctionData(ITRVUserLogFunction *function, TRVUserLogRecord &record);
    // Copies function data keys listed for the location into the log JSON.
    virtual void collectLogData(ITRVUserLogFunction *function, const QString &location,
                                QJsonObject &json);
    // Replaces the text before the first marker with "%".
    virtual void generaliseLocation(TRVUserLogRecord &record, const QString &marker);

    const QHash<QString, QStringList> &logKeyTable() const { return m_logKeyTable; }
    const QHash<QString, QString> &aliasTable() const { return m_aliasTable; }
    const QHash<QString, QStringList> &functionKeyTable() const { return m_functionKeyTable; }

    // The frame paths of the three main editing modules, in widening order.
    static const QStringList &masterFramePrefixes();

protected:
    // Registers keys for the pattern, replacing an earlier list; a pattern of
    // a main editing module is registered for all three modules.
    void addLogKeys(const QString &pattern, const QStringList &keys);
    void addLogKey(const QString &pattern, const QString &key);
    // Registers a rename with the same three-module widening.
    void addAlias(const QString &pattern, const QString &replacement);

    // A location pattern and the function data keys copied for it, in order.
    struct PatternKeys
    {
        QString pattern;
        QStringList keys;
    };

    // Direct table writes: no widening, appended to what is stored.
    void appendFunctionKeys(const QString &pattern, const QStringList &keys);
    // Each row's keys, in the rows' order.
    void appendFunctionKeys(const QVector<PatternKeys> &rows);
    void appendLogKeys(const QString &pattern, const QStringList &keys);

    // Replaces the text before the first separator with the replacement,
    // whatever it held; a location without the separator is one field and
    // is replaced whole.
    static void replaceFirstField(QString &location, const QString &separator,
                                  const QString &replacement = QStringLiteral("%"));
    // The frame path is the first "-" field of a location.
    static void replaceFramePath(QString &location, const QString &replacement = QStringLiteral("%"));
    static bool containsAny(const QString &text, const QStringList &parts);
    // The "-" fields of the control state the record carries ("fnControlState");
    // for a grid edit: row, column, ..., new text.
    static QStringList controlStateFields(const TRVUserLogRecord &record);

    QHash<QString, QStringList> m_logKeyTable;
    QHash<QString, QString> m_aliasTable;
    QHash<QString, QStringList> m_functionKeyTable;

private:
    static void copyKeys(const QStringList &keys, const QJsonObject &source, QJsonObject &target);
};
