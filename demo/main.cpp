// userlog-demo: a stand-in for the host application. It loads the library at
// run time, hands it the host's objects, and either runs a scripted session
// headless or shows its window for a person to try.

#include "ActionTimeline.h"
#include "ConsoleText.h"
#include "DemoProjectDatabase.h"
#include "DemoRecordLog.h"
#include "DemoSession.h"
#include "DemoUserLogLibrary.h"
#include "LocationInventoryWriter.h"
#include "ITRVUserActionLogService.h"
#include "TRVMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

void print(const QString &line)
{
    ConsoleText::write(stdout, line + QLatin1Char('\n'));
}

// The example settings of the source tree, or of an installed copy.
QString defaultSettings()
{
    const QString source = QStringLiteral(USERLOG_EXAMPLE_SETTINGS);
    const QString installed = QCoreApplication::applicationDirPath()
        + QStringLiteral("/../share/TRVUserActionLog/settings.json");
    return QFileInfo::exists(source) || !QFileInfo::exists(installed) ? source : installed;
}

bool hasArgument(int argc, char *argv[], const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

// The local log file receives records only when it exists.
bool createEmptyFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

int countLocalRecords(const QString &path)
{
    // Records are appended as indented JSON: each ends with a lone "}".
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    int records = 0;
    while (!file.atEnd()) {
        if (file.readLine().trimmed() == "}")
            ++records;
    }
    return records;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool interactive = hasArgument(argc, argv, "--interactive");
    // Installed before the application object so that its start-up
    // messages pass the same filter.
    DemoRecordLog records;
    records.setVerbose(hasArgument(argc, argv, "--verbose"));
    records.installMessageHandler();
    // Headless unless a person is meant to watch.
    if (!interactive && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("userlog-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A host stand-in for the user-action log library: runs a scripted session "
        "and prints every record the library delivers."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("interactive"),
                      QStringLiteral("Show the window on the display; no scripted session.")});
    parser.addOption({QStringLiteral("settings"), QStringLiteral("The settings file."),
                      QStringLiteral("file"), defaultSettings()});
    parser.addOption({QStringLiteral("library"),
                      QStringLiteral("The library to load (default: next to the program, "
                                     "then the build tree)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("records"),
                      QStringLiteral("Also write each delivered record as a JSON line."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("local-log"),
                      QStringLiteral("The library's local log file (default: a temporary file)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("trace"),
                      QStringLiteral("Write every action on a timeline to a trace file (Trace "
                                     "Event Format) for a trace viewer."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("inventory"),
                      QStringLiteral("Write every location the demo's interface can produce, as "
                                     "a settings template refreshed while it runs."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("verbose"),
                      QStringLiteral("Show the library's trace and per-delivery debug lines.")});
    parser.addOption({QStringLiteral("step-delay"),
                      QStringLiteral("Milliseconds between scripted steps."), QStringLiteral("ms"),
                      QStringLiteral("40")});
    parser.process(app);

    if (parser.isSet(QStringLiteral("records"))
        && !records.setRecordsFile(parser.value(QStringLiteral("records")))) {
        print(QStringLiteral("userlog-demo: cannot write %1").arg(parser.value(QStringLiteral("records"))));
        return 2;
    }
    // The per-delivery line is how the demo counts captured actions, so it
    // must not be filtered away by the environment's logging rules.
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.delivery.debug=true"));

    DemoUserLogLibrary library;
    const QStringList candidates = parser.isSet(QStringLiteral("library"))
        ? QStringList{parser.value(QStringLiteral("library"))}
        : DemoUserLogLibrary::defaultCandidates();
    if (!library.load(candidates)) {
        print(QStringLiteral("userlog-demo: cannot load the library: %1").arg(library.errorString()));
        return 2;
    }

    QTemporaryDir scratch;
    const QString settings = QFileInfo(parser.value(QStringLiteral("settings"))).absoluteFilePath();
    const QString localLog = parser.isSet(QStringLiteral("local-log"))
        ? parser.value(QStringLiteral("local-log"))
        : scratch.filePath(QStringLiteral("userlog-local.log"));
    const QString priceFile = scratch.filePath(QStringLiteral("市场价-2024-05.csv"));
    {
        QFile prices(priceFile);
        if (prices.open(QIODevice::WriteOnly))
            prices.write("编码,名称,市场价\n04010101,水泥 42.5,0.52\n");
    }
    if (!createEmptyFile(localLog)) {
        print(QStringLiteral("userlog-demo: cannot create %1").arg(localLog));
        return 2;
    }

    print(QStringLiteral("userlog-demo"));
    print(QStringLiteral("  library:   %1").arg(library.fileName()));
    print(QStringLiteral("  settings:  %1").arg(settings));
    print(QStringLiteral("  local log: %1").arg(localLog));
    print(QStringLiteral("  platform:  %1").arg(QGuiApplication::platformName()));

    // Start-up as the host does it: create, init, then the context setters.
    std::unique_ptr<ITRVUserActionLogService> service(
        library.createService(&records, QStringLiteral("userlog-demo")));
    if (!service) {
        print(QStringLiteral("userlog-demo: the library returned no service"));
        return 2;
    }
    service->init(settings);
    service->setUserInfo(QStringLiteral("demo.user"), QStringLiteral("U-20240517"),
                         QStringLiteral("CK-7F3A-19D2"));
    service->setKeyInfo(QStringLiteral("D-000123"), QStringLiteral("HW-4C1D-9E2F"));
    service->setProductList({QStringLiteral("TRVProductID=1"), QStringLiteral("MVYProductID=5"),
                             QStringLiteral("WYTProductID=7"), QStringLiteral("RKFProductID=9")});
    service->setCommonValue(QStringLiteral("pcode"), QStringLiteral("5"));
    service->setLocalLogFile(localLog);

    ActionTimeline timeline;
    if (parser.isSet(QStringLiteral("trace"))) {
        const QString tracePath = parser.value(QStringLiteral("trace"));
        if (!timeline.open(tracePath, QStringLiteral("userlog-demo"))
            || !timeline.attach(service.get())) {
            print(QStringLiteral("userlog-demo: no trace: %1").arg(timeline.errorString()));
            return 2;
        }
        records.setTimeline(&timeline);
        print(QStringLiteral("  trace:     %1").arg(tracePath));
    }

    LocationInventoryWriter inventory;
    if (parser.isSet(QStringLiteral("inventory"))) {
        const QString inventoryPath = parser.value(QStringLiteral("inventory"));
        if (!inventory.start(service.get(), inventoryPath)) {
            print(QStringLiteral("userlog-demo: no inventory: %1").arg(inventory.errorString()));
            return 2;
        }
        print(QStringLiteral("  inventory: %1").arg(inventoryPath));
    }

    // Opening the project is a named action the host times itself.
    timeline.namedActionStarted(QStringLiteral("OpenProject"), QDateTime::currentDateTime());
    service->startAction(QStringLiteral("OpenProject"));
    service->setProjectDatabase(DemoProjectDatabase::unitProject());

    TRVMainForm window;
    window.setPriceFileDirectory(scratch.path());
    // What the host itself reports, so the records can be read against it.
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [](const QString &message) {
        if (!message.isEmpty())
            print(QStringLiteral("  host: %1").arg(message));
    });
    window.show();

    const auto finishNamedAction = [&](const QString &name, const QJsonObject &data) {
        records.countNamedAction(name);
        const QDateTime end = QDateTime::currentDateTime();
        service->finishAction(name, data);
        timeline.namedActionFinished(name, end);
    };

    int result = 0;
    if (interactive) {
        print(QStringLiteral("\nInteractive: use the window; records appear below as they are "
                             "delivered. Close the window to end."));
        finishNamedAction(QStringLiteral("OpenProject"),
                          QJsonObject{{QStringLiteral("pcode"), QStringLiteral("10005")}});
        result = app.exec();
    } else {
        DemoSession session(&window, priceFile, finishNamedAction);
        session.setStepDelay(parser.value(QStringLiteral("step-delay")).toInt());
        QObject::connect(&session, &DemoSession::stalled, [](const QString &step) {
            print(QStringLiteral("\nuserlog-demo: the session stalled at: %1").arg(step));
            QApplication::exit(3);
        });
        session.start();
        result = app.exec();
    }

    // Shutdown as the host does it: deleting the service stops the capture.
    // The trace and the inventory first, while the library can be asked.
    inventory.finish();
    timeline.close();
    records.setTimeline(nullptr);
    service.reset();

    print(QString());
    print(QStringLiteral("== summary"));
    print(QStringLiteral("  actions captured:                   %1").arg(records.captured()));
    print(QStringLiteral("  records delivered:                  %1").arg(records.delivered()));
    const QStringList dropped = records.dropped();
    print(QStringLiteral("  records dropped as unconfigured:    %1").arg(dropped.size()));
    for (const QString &url : dropped)
        print(QStringLiteral("    not in the settings: %1").arg(url));
    print(QStringLiteral("  records in the local log file:      %1").arg(countLocalRecords(localLog)));
    records.removeMessageHandler();
    return result;
}
