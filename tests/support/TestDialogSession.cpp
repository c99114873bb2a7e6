/*
 * Starts a logging service on a temporary settings file, then shows a work window and activates a
 * function window, so that a test can show a form and look up what was logged. The service has to
 * run before the windows are shown and activated, because it learns of them from those events. A
 * failed setup leaves no service, which isReady() reports.
 */
#include "TestDialogSession.h"

#include "TRVCustomTitleDialog.h"
#include "TRVUserActionLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

TestDialogSession::TestDialogSession(const QJsonObject &settings, const QString &framePath,
                                     const QString &functionName, const QJsonObject &functionData)
    : m_work(framePath), m_function(functionName, functionData)
{
    const QString path = m_dir.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(settings).toJson());
    file.close();

    m_service = new TRVUserActionLog(&m_sink);
    m_service->init(path);

    // Shown, the work window becomes the current one; activated, the
    // function window becomes the function object.
    m_work.resize(200, 100);
    m_work.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&m_function, &activate);
}

TestDialogSession::~TestDialogSession()
{
    // The dialog and its form go while the service is still alive; the sink and both windows are
    // members and outlive it.
    m_dialog.reset();
    delete m_service;
}

void TestDialogSession::showForm(QWidget *form)
{
    m_dialog = std::make_unique<TRVCustomTitleDialog>();
    m_dialog->setForm(form);
    m_dialog->show();
    // On a timeout QVERIFY records the failure and leaves this function only, so the caller runs
    // on.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

QJsonObject TestDialogSession::delivered(const QString &url) const
{
    for (const TestLogSink::Call &call : m_sink.calls) {
        if (call.url == url)
            return call.json();
    }
    return QJsonObject();
}
