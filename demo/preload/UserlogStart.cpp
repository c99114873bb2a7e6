#include "UserlogStart.h"

#include "ActionTimeline.h"
#include "LocationInventoryWriter.h"
#include "ITRVUserActionLogService.h"
#include "ITRVUserLogSink.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>

#include <cstdio>

namespace {

const char *speaker = "userlog";

void note(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", speaker, text.toLocal8Bit().constData());
}

// Every record as one JSON line; flushed at once, so a program that ends
// abruptly loses nothing that was delivered.
class JsonLinesSink : public ITRVUserLogSink
{
public:
    bool open(const QString &path)
    {
        if (path.isEmpty())
            return m_file.open(stderr, QIODevice::WriteOnly);
        m_file.setFileName(path);
        return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    void setTimeline(ActionTimeline *timeline) { m_timeline = timeline; }

    void writeLog(const QString &url, const QString &text) override
    {
        if (m_timeline)
            m_timeline->recordDelivered(url, text);
        const QJsonObject line{
            {QStringLiteral("url"), url},
            {QStringLiteral("record"), QJsonDocument::fromJson(text.toUtf8()).object()}};
        m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        m_file.flush();
    }

private:
    QFile m_file;
    ActionTimeline *m_timeline = nullptr;
};

struct StartState
{
    QLibrary library;
    JsonLinesSink sink;
    ActionTimeline timeline;
    LocationInventoryWriter inventory;
    ITRVUserActionLogService *service = nullptr;
};

StartState *state = nullptr;

void stopUserLog()
{
    if (!state)
        return;
    // The trace and the inventory first: they ask the library.
    state->inventory.finish();
    state->timeline.close();
    state->sink.setTimeline(nullptr);
    // Deleting the service removes the library's hooks before Qt tears down.
    delete state->service;
    state->service = nullptr;
}

} // namespace

bool startUserLogFromEnvironment(const QString &defaultLibrary, const char *who)
{
    speaker = who;
    QCoreApplication *app = QCoreApplication::instance();
    if (state || !app)
        return false;
    if (!app->inherits("QApplication")) {
        note(QStringLiteral("not a Qt Widgets program (no QApplication); nothing loaded"));
        return false;
    }

    state = new StartState;
    const QString libraryPath = qEnvironmentVariableIsSet("USERLOG_LIBRARY")
        ? qEnvironmentVariable("USERLOG_LIBRARY")
        : defaultLibrary;
    state->library.setFileName(libraryPath);
    using Create = ITRVUserActionLogService *(*)(void *, QString);
    auto create = reinterpret_cast<Create>(state->library.resolve("getUserActionLogService"));
    if (!create) {
        note(QStringLiteral("cannot load %1: %2").arg(libraryPath, state->library.errorString()));
        return false;
    }
    const QString output = qEnvironmentVariable("USERLOG_OUTPUT");
    if (!state->sink.open(output)) {
        note(QStringLiteral("cannot open %1 for the records").arg(output));
        return false;
    }
    state->service = create(static_cast<ITRVUserLogSink *>(&state->sink),
                            QStringLiteral("userlog-preload"));
    if (!state->service)
        return false;

    const QString settings = qEnvironmentVariable("USERLOG_SETTINGS");
    if (settings.isEmpty())
        note(QStringLiteral("USERLOG_SETTINGS is not set: no record will be delivered"));
    state->service->init(settings);
    const QString trace = qEnvironmentVariable("USERLOG_TRACE");
    if (!trace.isEmpty()) {
        if (state->timeline.open(trace, QFileInfo(QCoreApplication::applicationFilePath()).fileName())
            && state->timeline.attach(state->service)) {
            state->sink.setTimeline(&state->timeline);
        } else {
            note(QStringLiteral("no trace: %1").arg(state->timeline.errorString()));
        }
    }
    const QString inventory = qEnvironmentVariable("USERLOG_INVENTORY");
    if (!inventory.isEmpty() && !state->inventory.start(state->service, inventory))
        note(QStringLiteral("no inventory: %1").arg(state->inventory.errorString()));
    QObject::connect(app, &QCoreApplication::aboutToQuit, &stopUserLog);
    note(QStringLiteral("%1 loaded into %2").arg(state->library.fileName(),
                                                QCoreApplication::applicationFilePath()));
    return true;
}
