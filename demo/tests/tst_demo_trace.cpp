// The trace writer on its own: the file a killed program leaves behind, and
// the actions still open when the trace ends.

#include "ActionTimeline.h"
#include "ITRVUserLogSink.h"
#include "TRVUserActionLog.h"
#include "TraceEventWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

class TimelineSink : public ITRVUserLogSink
{
public:
    void writeLog(const QString &url, const QString &text) override
    {
        if (timeline)
            timeline->recordDelivered(url, text);
    }
    ActionTimeline *timeline = nullptr;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject eventNamed(const QJsonArray &events, const QString &name)
{
    for (const QJsonValue &event : events) {
        if (event[QLatin1String("ph")] == QLatin1String("X") && event[QLatin1String("name")] == name)
            return event.toObject();
    }
    return QJsonObject();
}

} // namespace

class tst_DemoTrace : public QObject
{
    Q_OBJECT

private slots:
    void fileCutOffAnyTimeHoldsCompleteEvents();
    void openActionsAreWrittenAtTheEnd();
    void attachNeedsAnInitialisedService();
};

void tst_DemoTrace::fileCutOffAnyTimeHoldsCompleteEvents()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.json"));
    TraceEventWriter writer;
    QVERIFY(writer.open(path));
    writer.writeThreadName(7, 1, QStringLiteral("user actions"), 1);
    writer.writeComplete(7, 1, QStringLiteral("确定"), 1000, 0, QJsonObject{{"url", "a-确定"}});
    writer.writeComplete(7, 1, QStringLiteral("批量换算"), 500, 2000, QJsonObject());

    // What a kill at this moment leaves: nothing held back in a buffer, the
    // opening bracket, and whole events each ending with a comma.
    const QList<QByteArray> lines = readFile(path).split('\n');
    QCOMPARE(lines.first(), QByteArray("["));
    QCOMPARE(lines.last(), QByteArray());
    QCOMPARE(lines.size(), 6);
    for (int i = 1; i < lines.size() - 1; ++i) {
        QVERIFY2(lines.at(i).endsWith(','), lines.at(i).constData());
        QJsonParseError error;
        const QJsonDocument event = QJsonDocument::fromJson(lines.at(i).chopped(1), &error);
        QVERIFY2(error.error == QJsonParseError::NoError && event.isObject(), lines.at(i).constData());
    }
    const QJsonObject ok = QJsonDocument::fromJson(lines.at(3).chopped(1)).object();
    QCOMPARE(ok.value("ph").toString(), QStringLiteral("X"));
    QCOMPARE(ok.value("ts").toDouble(), 1000.0);
    // No length at the library's millisecond resolution still ends after it begins.
    QCOMPARE(ok.value("dur").toDouble(), 1.0);

    // Closed, it is one strict JSON array.
    writer.close();
    QJsonParseError error;
    const QJsonArray events = QJsonDocument::fromJson(readFile(path), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(events.size(), 4);
    QCOMPARE(events.last()["dur"].toDouble(), 2000.0);
}

void tst_DemoTrace::openActionsAreWrittenAtTheEnd()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.json"));
    {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"--QPushButton-Save": "fncode=1", "--QPushButton-Quit": "fncode=2"})");
    }
    const QString path = dir.filePath(QStringLiteral("trace.json"));
    TimelineSink sink;
    auto *service = new TRVUserActionLog(&sink);
    service->init(settings);
    ActionTimeline timeline;
    QVERIFY(timeline.open(path, QStringLiteral("tst_demo_trace")));
    QVERIFY2(timeline.attach(service), qPrintable(timeline.errorString()));
    sink.timeline = &timeline;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *save = new QPushButton(QStringLiteral("Save"), &window);
    auto *quit = new QPushButton(QStringLiteral("Quit"), &window);
    layout->addWidget(save);
    layout->addWidget(quit);
    // Quit ends the trace while its own click is still being handled.
    connect(quit, &QPushButton::clicked, &timeline, [&] { timeline.close(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QDateTime started = QDateTime::currentDateTime();
    timeline.namedActionStarted(QStringLiteral("SaveProject"), started);
    service->startAction(QStringLiteral("SaveProject"));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY(readFile(path).contains("\"name\":\"Save\""));
    QTest::mouseClick(quit, Qt::LeftButton);
    delete service;

    QJsonParseError error;
    const QJsonArray events = QJsonDocument::fromJson(readFile(path), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));

    const QJsonObject saved = eventNamed(events, QStringLiteral("Save"));
    QCOMPARE(saved["args"]["delivery"].toString(), QStringLiteral("delivered"));
    QCOMPARE(saved["args"]["record"]["fncode"].toString(), QStringLiteral("1"));
    QCOMPARE(saved["args"]["trigger"].toString(), QStringLiteral("MouseTrigger"));

    // The named action never finished: from its start to the end of the trace.
    const QJsonObject named = eventNamed(events, QStringLiteral("SaveProject"));
    QCOMPARE(named["args"]["delivery"].toString(), QStringLiteral("unclosed: not finished at exit"));
    QCOMPARE(named["ts"].toDouble(), double(started.toMSecsSinceEpoch()) * 1000);
    QVERIFY(named["ts"].toDouble() + named["dur"].toDouble() >= saved["ts"].toDouble());
    QVERIFY(named["tid"] != saved["tid"]);

    // The click in progress: known by its step, at the moment the trace ended.
    const QJsonObject open = eventNamed(events, QStringLiteral("Quit"));
    QCOMPARE(open["args"]["url"].toString(), QStringLiteral("--QPushButton-Quit"));
    QVERIFY(open["args"]["delivery"].toString().startsWith(QLatin1String("unclosed: in progress")));
    QCOMPARE(open["tid"], saved["tid"]);
    // Nothing after the end: the finished Quit click is not in the file.
    int quits = 0;
    for (const QJsonValue &event : events)
        quits += event["name"] == QLatin1String("Quit");
    QCOMPARE(quits, 1);
}

void tst_DemoTrace::attachNeedsAnInitialisedService()
{
    TimelineSink sink;
    TRVUserActionLog service(&sink);
    ActionTimeline timeline;
    QVERIFY(!timeline.attach(&service));
    QVERIFY(timeline.errorString().contains(QStringLiteral("call init first")));
    QVERIFY(!timeline.attach(nullptr));
}

QTEST_MAIN(tst_DemoTrace)
#include "tst_demo_trace.moc"
