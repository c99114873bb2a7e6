#pragma once

#include "TestFunctionWindow.h"
#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TRVCustomTitleDialog;
class TRVUserActionLog;

// A running service in the test host, as a host has it while the user works
// in a feature's dialog: the settings file lists the locations to deliver,
// the work window with its frame path is shown, and the feature's function
// window is the activated one. Forms of the feature's host class are shown
// in decorated dialogs, so the form's class is the container of its controls.
class TestDialogSession
{
public:
    TestDialogSession(const QJsonObject &settings, const QString &framePath,
                      const QString &functionName, const QJsonObject &functionData);
    ~TestDialogSession();

    TestDialogSession(const TestDialogSession &) = delete;
    TestDialogSession &operator=(const TestDialogSession &) = delete;

    // Shows the form in a decorated dialog (not modal); the session owns it.
    void showForm(QWidget *form);

    // The delivered record for the url, or an empty object when none came.
    QJsonObject delivered(const QString &url) const;
    const TestLogSink &sink() const { return m_sink; }
    bool isReady() const { return m_service != nullptr; }

private:
    QTemporaryDir m_dir;
    TestLogSink m_sink;
    TRVUserActionLog *m_service = nullptr;
    TestWorkWindow m_work;
    TestFunctionWindow m_function;
    std::unique_ptr<TRVCustomTitleDialog> m_dialog;
};
