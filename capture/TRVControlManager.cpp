#include "TRVControlManager.h"

#include "TRVFunctionDataPluginRegistry.h"

TRVControlManager::TRVControlManager(QObject *parent)
    : QObject(parent)
{
}

TRVControlManager::~TRVControlManager() = default;

bool TRVControlManager::setUp()
{
    return false;
}

QJsonObject TRVControlManager::currentWindowData() const
{
    return m_cachedWindowData;
}

void TRVControlManager::dispatchLogData(const QString &location, QJsonObject &json)
{
    TRVFunctionDataPluginRegistry::instance().dispatchLogData(nullptr, location, json);
}
