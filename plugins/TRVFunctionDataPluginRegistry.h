#pragma once

#include "TRVUserLogRecord.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class ITRVUserLogFunction;
class TRVBaseFunctionDataPlugin;

// Maps frame-path heads, container classes and function names to the plugin
// that enriches their actions. Built on first use, lives until the process
// ends, read-only after construction.
class TRVFunctionDataPluginRegistry
{
public:
    static TRVFunctionDataPluginRegistry &instance();

    // Enrichment of a completed action: head, container, then function plugin.
    void dispatch(ITRVUserLogFunction *function, TRVUserLogRecord &record);
    // Delivery-time enrichment of the assembled log JSON by the function's plugin.
    void dispatchLogData(ITRVUserLogFunction *function, const QString &location, QJsonObject &json);

    TRVBaseFunctionDataPlugin *plugin(const QString &key) const;
    // Keys in registration order.
    QStringList keys() const;

private:
    TRVFunctionDataPluginRegistry();
    ~TRVFunctionDataPluginRegistry();
    TRVFunctionDataPluginRegistry(const TRVFunctionDataPluginRegistry &) = delete;
    TRVFunctionDataPluginRegistry &operator=(const TRVFunctionDataPluginRegistry &) = delete;

    static void run(TRVBaseFunctionDataPlugin *plugin, TRVUserLogRecord &record);

    QHash<QString, TRVBaseFunctionDataPlugin *> m_plugins;
    QStringList m_keys;
    // Resolved once so that an empty container field costs no extra lookup.
    TRVBaseFunctionDataPlugin *m_emptyContainerPlugin = nullptr;
};
