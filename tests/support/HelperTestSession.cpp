/*
 * Runs a logging service on a temporary settings file and gathers its output at two points. The
 * constructor writes the file, initialises the service from it and only then listens to the
 * control manager. The sink holds the calls the service made to it, while emitted holds what the
 * manager sent out; the query methods scan those two lists.
 */
#include "HelperTestSession.h"

#include "TRVControlManager.h"
#include "TRVUserActionLog.h"

#include <QFile>
#include <QJsonDocument>

HelperTestSession::HelperTestSession(const QStringList &locations, const QJsonObject &extraSettings)
    : m_service(new TRVUserActionLog(&sink))
{
    QJsonObject settings = extraSettings;
    for (const QString &location : locations) {
        // Existing keys are kept, so text from extraSettings is not overwritten and a repeated
        // location changes nothing.
        if (!settings.contains(location))
            settings.insert(location, QStringLiteral("UserLogCostType=") + location);
    }
    const QString path = m_dir.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(settings).toJson());
    // Closing flushes the buffered text, so init below reads the whole file.
    file.close();

    m_service->init(path);
    QObject::connect(manager(), &TRVControlManager::sendUserActionLog, m_service,
                     [this](const QDateTime &begin, const QDateTime &end, const QString &url,
                            const QJsonObject &data) { emitted.append({begin, end, url, data}); });
}

HelperTestSession::~HelperTestSession()
{
    // Must happen while sink and emitted still exist: the service was given a pointer to sink, and
    // the connected lambda appends to emitted.
    delete m_service;
}

TRVControlManager *HelperTestSession::manager() const
{
    return m_service->controlManager();
}

QStringList HelperTestSession::urls() const
{
    QStringList result;
    for (const TestLogSink::Call &call : sink.calls)
        result.append(call.url);
    return result;
}

QJsonObject HelperTestSession::record(const QString &url) const
{
    for (const TestLogSink::Call &call : sink.calls) {
        // The first match wins; count tells whether the url came more than once.
        if (call.url == url)
            return call.json();
    }
    return QJsonObject();
}

int HelperTestSession::count(const QString &url) const
{
    return urls().count(url);
}

QList<HelperTestSession::Emitted> HelperTestSession::emittedFor(const QString &url) const
{
    QList<Emitted> result;
    for (const Emitted &e : emitted) {
        if (e.url == url)
            result.append(e);
    }
    return result;
}

QStringList HelperTestSession::emittedUrls() const
{
    QStringList result;
    for (const Emitted &e : emitted)
        result.append(e.url);
    return result;
}
