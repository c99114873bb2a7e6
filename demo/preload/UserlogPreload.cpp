// Brings the user-action log library into an unmodified Qt Widgets program.
// Preloaded with LD_PRELOAD (scripts/userlog-run does it), this library
// registers a start-up function that Qt calls while the program constructs
// its application object; the function loads libTRVUserActionLog, gives it a
// log sink that writes JSON lines, and initialises it with a settings file.
//
// Environment:
//   USERLOG_SETTINGS  the settings file (without one nothing is delivered, but
//                     the per-delivery debug line still shows every location)
//   USERLOG_OUTPUT    file that receives one JSON line per delivered record,
//                     {"url":…,"record":{…}}; standard error when unset
//   USERLOG_LIBRARY   the library to load (default: the build tree's)
//   USERLOG_TRACE     file that receives every captured action on a timeline
//                     (Trace Event Format, for a trace viewer); none when unset
//   USERLOG_INVENTORY file that receives every location the program's
//                     interface can produce, as a settings template, refreshed
//                     while it runs; none when unset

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
#include <cstdlib>

namespace {

void note(const QString &text)
{
    std::fprintf(stderr, "userlog-preload: %s\n", text.toLocal8Bit().constData());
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

    bool isOpen() const { return m_file.isOpen(); }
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

struct PreloadState
{
    QLibrary library;
    JsonLinesSink sink;
    ActionTimeline timeline;
    LocationInventoryWriter inventory;
    ITRVUserActionLogService *service = nullptr;
    bool traceWritten = false;
};

PreloadState *state = nullptr;

// The end of the trace alone, for quick_exit(): no destructor runs after it,
// and the program's objects may be in any state.
void closeTrace()
{
    if (!state)
        return;
    state->timeline.close();
    state->sink.setTimeline(nullptr);
}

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

void startUserLog()
{
    // Programs started by this one should not get the preload too.
    qunsetenv("LD_PRELOAD");

    QCoreApplication *app = QCoreApplication::instance();
    // A program may construct its application more than once; each one
    // gets a service of its own (the earlier one went with its application).
    if ((state && state->service) || !app)
        return;
    if (!app->inherits("QApplication")) {
        note(QStringLiteral("not a Qt Widgets program (no QApplication); nothing loaded"));
        return;
    }

    if (!state) {
        state = new PreloadState;
        // However the program ends, the trace is closed with the actions in
        // progress written as unclosed: aboutToQuit after exec(), the
        // application's destructor without it, exit() without either, and
        // quick_exit(), where only the trace is ended.
        std::atexit(stopUserLog);
        std::at_quick_exit(closeTrace);
    }
    qAddPostRoutine(stopUserLog);
    const QString libraryPath = qEnvironmentVariableIsSet("USERLOG_LIBRARY")
        ? qEnvironmentVariable("USERLOG_LIBRARY")
        : QStringLiteral(USERLOG_BUILD_LIBRARY_PATH);
    state->library.setFileName(libraryPath);
    using Create = ITRVUserActionLogService *(*)(void *, QString);
    auto create = reinterpret_cast<Create>(state->library.resolve("getUserActionLogService"));
    if (!create) {
        note(QStringLiteral("cannot load %1: %2").arg(libraryPath, state->library.errorString()));
        return;
    }
    const QString output = qEnvironmentVariable("USERLOG_OUTPUT");
    if (!state->sink.isOpen() && !state->sink.open(output)) {
        note(QStringLiteral("cannot open %1 for the records").arg(output));
        return;
    }
    state->service = create(static_cast<ITRVUserLogSink *>(&state->sink),
                            QStringLiteral("userlog-preload"));
    if (!state->service)
        return;

    const QString settings = qEnvironmentVariable("USERLOG_SETTINGS");
    if (settings.isEmpty())
        note(QStringLiteral("USERLOG_SETTINGS is not set: no record will be delivered"));
    state->service->init(settings);
    const QString trace = qEnvironmentVariable("USERLOG_TRACE");
    if (!trace.isEmpty() && state->traceWritten) {
        // One file holds one trace: a second one would overwrite the first.
        note(QStringLiteral("no trace for this application: %1 holds the first one's").arg(trace));
    } else if (!trace.isEmpty()) {
        state->traceWritten = true;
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
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startUserLog)
