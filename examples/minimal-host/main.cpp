// The smallest host of the user-action log library: load it, give it a log
// sink and a settings file, report one named action and one action of its
// own, and print every record the sink receives.

#include <ITRVUserActionLogService.h>
#include <ITRVUserLogSink.h>

#include <QApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QLibrary>
#include <QTextStream>

#include <cstdio>

namespace {

// Standard output in UTF-8, whatever the system's code page: a Windows code
// page (936, 1252) cannot hold every character of a record.
void print(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The host's log sink: a real host queues the text for upload.
class PrintingLogSink : public ITRVUserLogSink
{
public:
    void writeLog(const QString &url, const QString &text) override
    {
        print(QStringLiteral("record url=") + url + QStringLiteral(" json=") + text);
        ++received;
    }
    int received = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A shipped host loads the library from beside its executable, wherever
    // it was installed or moved to; QLibrary adds the platform's prefix and
    // suffix (libTRVUserActionLog.so, TRVUserActionLog.dll).
    const QString libraryPath = args.value(
        1, QCoreApplication::applicationDirPath() + QStringLiteral("/TRVUserActionLog"));
    const QString settingsPath = args.value(2, QStringLiteral(USERLOG_SETTINGS_EXAMPLE));

    QTextStream err(stderr);
    QLibrary library(libraryPath);
    auto create = reinterpret_cast<TRVGetUserActionLogServiceFunction>(
        library.resolve("getUserActionLogService"));
    if (!create) {
        err << "minimal-host: cannot load " << libraryPath << ": " << library.errorString()
            << Qt::endl;
        return 2;
    }

    print(QStringLiteral("library: ") + library.fileName());

    PrintingLogSink sink;
    // The library takes the sink as a void pointer and reads it as an
    // ITRVUserLogSink: hand it that pointer. A sink deriving from QObject
    // first and from the interface second starts elsewhere in the object,
    // and &sink alone would point at its QObject part.
    ITRVUserActionLogService *service =
        create(static_cast<ITRVUserLogSink *>(&sink), QStringLiteral("minimal-host"));
    if (!service) {
        err << "minimal-host: the library returned no service" << Qt::endl;
        return 2;
    }
    service->init(settingsPath);
    service->setUserInfo(QStringLiteral("alice"), QStringLiteral("u-1001"),
                         QStringLiteral("client-key"));
    service->setKeyInfo(QStringLiteral("K-42"), QStringLiteral("HW-7"));
    service->setProductList({QStringLiteral("TRVProductID=1"), QStringLiteral("MVYProductID=5")});

    // A named action the host times itself.
    service->startAction(QStringLiteral("OpenProject"));
    service->finishAction(QStringLiteral("OpenProject"),
                          QJsonObject{{QStringLiteral("pcode"), QStringLiteral("10005")}});

    // An action the host reports with its own times and location.
    const QDateTime end = QDateTime::currentDateTime();
    QJsonObject data{{QStringLiteral("source"), QStringLiteral("minimal-host")}};
    service->recordAction(end.addMSecs(-250), end,
                          QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-"
                                         "TRVBatchReplaceForm-PMXButton-替换"),
                          data);

    delete service; // stops capture; undelivered records are dropped
    print(QStringLiteral("records received: %1").arg(sink.received));
    return sink.received == 2 ? 0 : 1;
}
