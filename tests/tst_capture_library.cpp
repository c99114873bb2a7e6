// The capture engine inside the loaded shared library: a host window class
// defined here is recognised there, and init and delete put the hook and the
// event filter in and take them out again.

#include "SpyCallbackState.h"
#include "ITRVUserActionLogService.h"

#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QtCore/private/qobject_p.h>

#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int libraryFiltersOnApplication()
{
    int count = 0;
    QObjectPrivate *app = QObjectPrivate::get(QCoreApplication::instance());
    if (!app->extraData)
        return 0;
    for (const QPointer<QObject> &filter : qAsConst(app->extraData->eventFilters)) {
        // The library's classes are hidden: only the class name is known here.
        if (filter && qstrcmp(filter->metaObject()->className(), "TRVControlManager") == 0)
            ++count;
    }
    return count;
}

} // namespace

class tst_CaptureLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostWindowIsRecognisedAcrossTheLibrary();

private:
    QLibrary m_library{QStringLiteral(USERLOG_LIBRARY_PATH)};
    TRVGetUserActionLogServiceFunction m_create = nullptr;
};

void tst_CaptureLibrary::initTestCase()
{
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    m_create = reinterpret_cast<TRVGetUserActionLogServiceFunction>(
        m_library.resolve("getUserActionLogService"));
    QVERIFY(m_create);
}

void tst_CaptureLibrary::hostWindowIsRecognisedAcrossTheLibrary()
{
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("settings.json"));
    {
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"CaptureAction": "k=v"})");
    }
    TestLogSink sink;
    ITRVUserActionLogService *service = m_create(static_cast<ITRVUserLogSink *>(&sink),
                                                 QStringLiteral("host"));
    QVERIFY(service);
    QVERIFY(!spyCallbacksActive());
    QCOMPARE(libraryFiltersOnApplication(), 0);

    service->init(settingsPath);
    QVERIFY(spyCallbacksActive());
    QCOMPARE(libraryFiltersOnApplication(), 1);

    // The window class lives in this executable, the cast in the library.
    TestWorkWindow window(QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master"),
                          QJsonObject{{"winKey", "winValue"}, {"moduleId", 7}});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.dataReads() > 0);

    QJsonObject data;
    service->recordAction(QDateTime::currentDateTime(), QDateTime::currentDateTime(),
                          QStringLiteral("CaptureAction"), data);
    QCOMPARE(sink.calls.size(), 1);
    const QJsonObject record = sink.calls.first().json();
    QCOMPARE(record.value(QStringLiteral("winKey")).toString(), QStringLiteral("winValue"));
    QCOMPARE(record.value(QStringLiteral("moduleId")).toInt(), 7);
    QCOMPARE(record.value(QStringLiteral("k")).toString(), QStringLiteral("v"));

    delete service;
    QVERIFY(!spyCallbacksActive());
    QCOMPARE(libraryFiltersOnApplication(), 0);
}

QTEST_MAIN(tst_CaptureLibrary)
#include "tst_capture_library.moc"
