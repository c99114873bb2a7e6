#include "TestRibbonDialogSession.h"

#include "ITRVUserLogFunction.h"
#include "PMXBaseMenu.h"
#include "QtitanRibbonBar.h"
#include "TRVCustomTitleDialog.h"
#include "TRVUserActionLog.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>
#include <QtTest>

// A decorated dialog that is also the feature's function window. It has no
// meta-object of its own, so the library still sees the class name
// "TRVCustomTitleDialog" and names the form inside as the container.
class TestFunctionTitleDialog : public TRVCustomTitleDialog, public ITRVUserLogFunction
{
public:
    TestFunctionTitleDialog(const QString &name, const QJsonObject &data)
        : m_name(name), m_data(data) {}

    QJsonObject functionData() override { return m_data; }
    QString functionName() override { return m_name; }

private:
    QString m_name;
    QJsonObject m_data;
};

TestRibbonDialogSession::TestRibbonDialogSession(const QJsonObject &settings, const QString &framePath)
    : m_work(framePath)
{
    const QString path = m_dir.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(settings).toJson());
    file.close();

    m_service = new TRVUserActionLog(&m_sink);
    m_service->init(path);

    // Shown, the work window becomes the current one.
    m_ribbon = new Qtitan::RibbonBar(&m_work);
    m_ribbon->setGeometry(0, 0, 200, 40);
    m_work.resize(200, 100);
    m_work.show();
    if (!QTest::qWaitForWindowExposed(&m_work)) {
        qWarning("work window not exposed");
        delete m_service;
        m_service = nullptr;
    }
}

TestRibbonDialogSession::~TestRibbonDialogSession()
{
    m_dialog.reset();
    delete m_service;
}

bool TestRibbonDialogSession::run(const QString &menuCaption, QWidget *form, QAbstractButton *button,
                                  const QString &functionName, const QJsonObject &functionData)
{
    // The menu is a child of the ribbon bar, which makes the bar its container.
    auto *menu = new PMXBaseMenu(m_ribbon);
    QAction *command = menu->addAction(menuCaption);
    bool confirmed = false;
    QObject::connect(command, &QAction::triggered, menu, [&] {
        m_dialog = std::make_unique<TestFunctionTitleDialog>(functionName, functionData);
        m_dialog->setForm(form);
        TestFunctionTitleDialog *dialog = m_dialog.get();
        QTimer::singleShot(0, dialog, [dialog, button, &confirmed] {
            // Activated, the dialog becomes the function object.
            if (QTest::qWaitForWindowActive(dialog))
                QTest::mouseClick(button, Qt::LeftButton);
            confirmed = !dialog->isVisible();
            if (!confirmed)
                dialog->reject();
        });
        m_dialog->exec();
    });

    menu->popup(m_work.mapToGlobal(QPoint(10, 40)));
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
    return confirmed;
}

QStringList TestRibbonDialogSession::urls() const
{
    QStringList result;
    for (const TestLogSink::Call &call : m_sink.calls)
        result.append(call.url);
    return result;
}

QJsonObject TestRibbonDialogSession::delivered(const QString &url) const
{
    for (const TestLogSink::Call &call : m_sink.calls) {
        if (call.url == url)
            return call.json();
    }
    return QJsonObject();
}
