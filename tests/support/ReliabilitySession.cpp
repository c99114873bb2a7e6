#include "ReliabilitySession.h"

#include "ITRVUserLogSink.h"
#include "TRVControlManager.h"
#include "TRVSignalDispatch.h"
#include "TRVUserActionLog.h"

#include <QFile>
#include <QJsonDocument>

ReliabilitySession::ReliabilitySession(ITRVUserLogSink *sink, const QStringList &locations,
                                       const QJsonObject &extraSettings)
{
    QJsonObject settings = extraSettings;
    for (const QString &location : locations) {
        if (!settings.contains(location))
            settings.insert(location, QStringLiteral("UserLogCostType=") + location);
    }
    m_settingsPath = m_dir.filePath(QStringLiteral("settings.json"));
    QFile file(m_settingsPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(settings).toJson());
    // Closed before init() gets the path, so that the buffered JSON is in the file by then.
    file.close();

    m_service = new TRVUserActionLog(sink);
    m_service->init(m_settingsPath);
}

ReliabilitySession::~ReliabilitySession()
{
    delete m_service.data();
}

TRVUserActionLog *ReliabilitySession::service() const
{
    return m_service.data();
}

TRVControlManager *ReliabilitySession::manager() const
{
    return m_service ? m_service->controlManager() : nullptr;
}

bool ReliabilitySession::idle() const
{
    const TRVControlManager *controlManager = manager();
    if (!controlManager || !controlManager->operationChain().isEmpty()
        || TRVSignalDispatch::depth() != 0)
        return false;
    for (const QList<TRVUserLogRecord> &level : controlManager->chain()->pendingRecords()) {
        if (!level.isEmpty())
            return false;
    }
    return true;
}
