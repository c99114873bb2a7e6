// A long session: the scripted cycle of user input repeated until the given
// number of inputs is reached (USERLOG_LONGRUN_ACTIONS, 100,000 by default;
// the sanitizer run takes fewer). Every configured record must arrive
// exactly once and in order, nothing may be left waiting at the end, and the
// memory figures are printed at 10,000 inputs and at the end, for the record.

#include "ITRVUserLogSink.h"
#include "ReliabilityScript.h"
#include "ReliabilitySession.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQueue>
#include <QtTest>

#if defined(Q_OS_UNIX)
#  include <sys/resource.h>
#endif

namespace {

// Checks each record as it arrives against the urls the script announced,
// keeping nothing but counters, so that the sink's own memory stays flat.
class ExpectingSink : public ITRVUserLogSink
{
public:
    virtual ~ExpectingSink() = default;

    void expect(const QStringList &urls)
    {
        for (const QString &url : urls)
            m_expected.enqueue(url);
    }

    void writeLog(const QString &url, const QString &text) override
    {
        ++delivered;
        const QString wanted = m_expected.isEmpty() ? QString() : m_expected.dequeue();
        const QJsonObject record = QJsonDocument::fromJson(text.toUtf8()).object();
        // Each configured location carries its own name in the settings.
        if (url != wanted || record.value(QStringLiteral("UserLogCostType")).toString() != url) {
            if (mismatches++ == 0)
                firstMismatch = QStringLiteral("record %1: got %2, expected %3")
                                    .arg(delivered).arg(url, wanted);
        }
    }

    int waiting() const { return m_expected.size(); }

    qint64 delivered = 0;
    qint64 mismatches = 0;
    QString firstMismatch;

private:
    QQueue<QString> m_expected;
};

// Resident and peak resident memory of the process, in KiB.
struct Memory
{
    qint64 residentKiB = -1;
    qint64 peakKiB = -1;
};

Memory memoryNow()
{
    Memory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 2)
                continue;
            if (fields.first() == "VmRSS:")
                memory.residentKiB = fields.at(1).toLongLong();
            else if (fields.first() == "VmHWM:")
                memory.peakKiB = fields.at(1).toLongLong();
        }
    }
#if defined(Q_OS_UNIX)
    if (memory.peakKiB < 0) {
        rusage usage = {};
        if (getrusage(RUSAGE_SELF, &usage) == 0)
            memory.peakKiB = usage.ru_maxrss;
    }
#endif
    return memory;
}

// The offscreen platform warns at every dialog it shows; thousands of those
// would use up the test's message allowance before the figures are printed.
QtMessageHandler forwardedHandler = nullptr;

void dropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (forwardedHandler)
        forwardedHandler(type, context, message);
}

void report(qint64 inputs, const Memory &memory)
{
    qInfo("after %lld inputs: resident %lld KiB, peak %lld KiB", inputs, memory.residentKiB,
          memory.peakKiB);
}

} // namespace

class tst_ReliabilityLongRun : public QObject
{
    Q_OBJECT

private slots:
    void everyRecordOnceOverALongSession();
};

void tst_ReliabilityLongRun::everyRecordOnceOverALongSession()
{
    bool ok = false;
    qint64 total = qEnvironmentVariableIntValue("USERLOG_LONGRUN_ACTIONS", &ok);
    if (!ok || total <= 0)
        total = 100000;
    // Trace lines for a hundred thousand actions would measure the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=false"));
    forwardedHandler = qInstallMessageHandler(dropPlatformNoise);
    struct Restore
    {
        ~Restore() { qInstallMessageHandler(forwardedHandler); }
    } restore;

    ExpectingSink sink;
    ReliabilitySession session(&sink, ReliabilityScript::configuredLocations());
    ReliabilityScript script;
    QVERIFY(script.show());

    qint64 inputs = 0;
    qint64 expectedRecords = 0;
    bool reportedEarly = false;
    for (int step = 0; inputs < total; ++step) {
        const QStringList urls = ReliabilityScript::expectedUrls(step);
        sink.expect(urls);
        expectedRecords += urls.size();
        script.perform(step);
        inputs += ReliabilityScript::inputsOf(step);
        if (!reportedEarly && inputs >= 10000) {
            report(inputs, memoryNow());
            reportedEarly = true;
        }
        // Stop at the first fault; a hundred thousand of them help nobody.
        if (sink.mismatches > 0 || sink.waiting() != 0)
            break;
    }
    if (!reportedEarly || inputs > 10000)
        report(inputs, memoryNow());

    QVERIFY2(sink.mismatches == 0, qPrintable(sink.firstMismatch));
    QCOMPARE(sink.waiting(), 0);
    QCOMPARE(sink.delivered, expectedRecords);
    QVERIFY(inputs >= total);
    QVERIFY(session.idle());
}

QTEST_MAIN(tst_ReliabilityLongRun)
#include "tst_reliability_longrun.moc"
