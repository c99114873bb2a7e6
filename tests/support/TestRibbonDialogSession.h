#pragma once

#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QAbstractButton;
class QWidget;
class TRVUserActionLog;
class TestFunctionTitleDialog;

namespace Qtitan {
class RibbonBar;
}

// A running service in the test host while the user gives a ribbon menu
// command that opens a feature's modal dialog and confirms it there, as in
// the batch conversion started from the bill module: the work window holds
// a ribbon bar, the menu item opens the feature's form in a decorated modal
// dialog, and that dialog is the feature's function window.
class TestRibbonDialogSession
{
public:
    TestRibbonDialogSession(const QJsonObject &settings, const QString &framePath);
    ~TestRibbonDialogSession();

    TestRibbonDialogSession(const TestRibbonDialogSession &) = delete;
    TestRibbonDialogSession &operator=(const TestRibbonDialogSession &) = delete;

    bool isReady() const { return m_service != nullptr; }

    // Clicks the ribbon menu item with the caption; the item shows the form
    // (the session takes it) in a modal decorated dialog reporting the
    // function name and data, and once the dialog is active the button is
    // clicked inside its event loop. True when the click closed the dialog.
    bool run(const QString &menuCaption, QWidget *form, QAbstractButton *button,
             const QString &functionName, const QJsonObject &functionData);

    // Urls the log sink received, in order.
    QStringList urls() const;
    // The delivered record for the url, or an empty object when none came.
    QJsonObject delivered(const QString &url) const;

private:
    QTemporaryDir m_dir;
    TestLogSink m_sink;
    TRVUserActionLog *m_service = nullptr;
    TestWorkWindow m_work;
    Qtitan::RibbonBar *m_ribbon = nullptr;
    std::unique_ptr<TestFunctionTitleDialog> m_dialog;
};
