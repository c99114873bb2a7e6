// Hosts that pull the ground from under the library: controls, dialogs and
// host windows destroyed in the middle of an action, a log sink that calls
// back into the service, a local log file that cannot be written, and a deep
// chain of modal dialogs. Nothing may crash, call into a destroyed object,
// lose a record or deliver one twice.

#include "SpyCallbackState.h"
#include "ReliabilityHostWindows.h"
#include "ReliabilityScript.h"
#include "ReliabilitySession.h"
#include "TRVControlManager.h"
#include "TRVUserActionLog.h"
#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QtCore/private/qobject_p.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#endif

#include <functional>

namespace {

// The work window every test starts in, with its controls in rows.
class Desk
{
public:
    Desk() : window(QStringLiteral("Test|Frame")), layout(new QVBoxLayout(&window))
    {
        window.resize(400, 300);
    }

    template <class W>
    W *add(W *widget)
    {
        layout->addWidget(widget);
        return widget;
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    TestWorkWindow window;
    QVBoxLayout *layout;
};

QStringList urlsOf(const TestLogSink &sink)
{
    QStringList urls;
    for (const TestLogSink::Call &call : sink.calls)
        urls.append(call.url);
    return urls;
}

// What the control manager emits, configured or not.
struct Emission
{
    QDateTime begin;
    QDateTime end;
    QString url;
};

QList<Emission> *recordEmissions(TRVControlManager *manager, QObject *context)
{
    auto *emissions = new QList<Emission>;
    QObject::connect(manager, &TRVControlManager::sendUserActionLog, context,
                     [emissions](const QDateTime &begin, const QDateTime &end, const QString &url,
                                 const QJsonObject &) { emissions->append({begin, end, url}); });
    QObject::connect(context, &QObject::destroyed, [emissions] { delete emissions; });
    return emissions;
}

QStringList urlsOf(const QList<Emission> &emissions)
{
    QStringList urls;
    for (const Emission &emission : emissions)
        urls.append(emission.url);
    return urls;
}

// A host dialog that emits accepted() as the very last thing it does, so that
// a handler may delete it there; Qt's own QDialog still emits finished()
// after accepted().
class ReliabilityLastWordDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    void done(int result) override
    {
        setResult(result);
        hide();
        if (result == Accepted)
            emit accepted();
    }
};

// A log sink that runs a callback inside every writeLog.
class CallbackSink : public TestLogSink
{
public:
    void writeLog(const QString &url, const QString &text) override
    {
        TestLogSink::writeLog(url, text);
        if (onWrite)
            onWrite(url);
    }

    std::function<void(const QString &)> onWrite;
};

// A form row: label and field, so that the field is captioned by the label.
template <class W>
W *addRow(QVBoxLayout *layout, const QString &label, W *widget)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label));
    row->addWidget(widget);
    layout->addLayout(row);
    return widget;
}

const QString kFrameButton = QStringLiteral("Test|Frame--QPushButton-甲");
const QString kBareButton = QStringLiteral("--QPushButton-甲");

} // namespace

class tst_ReliabilityFaults : public QObject
{
    Q_OBJECT

private slots:
    void buttonDeletesItselfInClicked();
    void dialogDeletedInItsAcceptedHandler_data();
    void dialogDeletedInItsAcceptedHandler();
    void triggerDestroyedBeforeItsSignal();
    void hostWindowDestroyed_data();
    void hostWindowDestroyed();
    void hostWindowDestroyedWithFocusInItsEditor_data();
    void hostWindowDestroyedWithFocusInItsEditor();
    void sinkCallsBackIntoTheService_data();
    void sinkCallsBackIntoTheService();
    void sinkDeletesTheService_data();
    void sinkDeletesTheService();
    void localLogFileOnFullDevice();
    void localLogFileOnRestrictedFileSystem_data();
    void localLogFileOnRestrictedFileSystem();
    void fiftyNestedModalDialogs();
};

void tst_ReliabilityFaults::buttonDeletesItselfInClicked()
{
    const QString closing = QStringLiteral("Test|Frame--QPushButton-关闭");
    const QString save = QStringLiteral("Test|Frame--QPushButton-保存");
    TestLogSink sink;
    ReliabilitySession session(&sink, {closing, save});
    Desk desk;
    QPointer<QPushButton> button = desk.add(new QPushButton(QStringLiteral("关闭")));
    auto *other = desk.add(new QPushButton(QStringLiteral("保存")));
    QVERIFY(desk.show());
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] {
        ++clicks;
        delete button.data();
    });

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QVERIFY(button.isNull());

    // Qt sends no end for an emission whose slots destroyed its sender; the
    // next emission shows that it is over, and its record comes first.
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(urlsOf(sink), (QStringList{closing, save}));
    QCOMPARE(sink.calls.first().json().value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("MouseTrigger"));
    QVERIFY(session.idle());
}

void tst_ReliabilityFaults::dialogDeletedInItsAcceptedHandler_data()
{
    QTest::addColumn<bool>("deleteAtOnce");
    QTest::newRow("deleted inside the handler") << true;
    QTest::newRow("deleteLater from the handler") << false;
}

void tst_ReliabilityFaults::dialogDeletedInItsAcceptedHandler()
{
    QFETCH(bool, deleteAtOnce);
    const QString open = QStringLiteral("Test|Frame--QPushButton-打开");
    const QString ok = open + QStringLiteral("--QPushButton-确定");
    const QString accepted = ok + QStringLiteral("--QPushButton-accepted");
    TestLogSink sink;
    ReliabilitySession session(&sink, {open, ok, accepted});
    Desk desk;
    auto *opener = desk.add(new QPushButton(QStringLiteral("打开")));
    QVERIFY(desk.show());

    QPointer<QDialog> shown;
    connect(opener, &QPushButton::clicked, this, [&] {
        QDialog *dialog = deleteAtOnce ? new ReliabilityLastWordDialog(&desk.window)
                                       : new QDialog(&desk.window);
        shown = dialog;
        auto *button = new QPushButton(QStringLiteral("确定"), dialog);
        (new QHBoxLayout(dialog))->addWidget(button);
        connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
        connect(dialog, &QDialog::accepted, dialog, [dialog, deleteAtOnce] {
            if (deleteAtOnce)
                delete dialog;
            else
                dialog->deleteLater();
        });
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        dialog->exec();
    });

    QTest::mouseClick(opener, Qt::LeftButton);
    QTRY_VERIFY(shown.isNull());

    QCOMPARE(urlsOf(sink), (QStringList{accepted, ok, open}));
    QVERIFY(session.idle());
}

void tst_ReliabilityFaults::triggerDestroyedBeforeItsSignal()
{
    const QString other = QStringLiteral("Test|Frame--QPushButton-乙");
    TestLogSink sink;
    ReliabilitySession session(&sink, {kFrameButton, other});
    Desk desk;
    QPointer<QPushButton> first = desk.add(new QPushButton(QStringLiteral("甲")));
    auto *second = desk.add(new QPushButton(QStringLiteral("乙")));
    QVERIFY(desk.show());
    // The release is the trigger input; the host destroys the button before
    // it can emit clicked.
    connect(first, &QPushButton::released, this, [&first] { delete first.data(); });

    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(first.isNull());

    // Claimed signals without input of their own: the gone trigger matches none.
    second->click();
    auto *late = desk.add(new QPushButton(QStringLiteral("甲")));
    late->show();
    late->click();
    QCOMPARE(urlsOf(sink), QStringList());

    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(urlsOf(sink), QStringList{other});
    QVERIFY(session.idle());
}

void tst_ReliabilityFaults::hostWindowDestroyed_data()
{
    QTest::addColumn<bool>("workWindow");   // false: the function window
    QTest::addColumn<bool>("duringAction");

    QTest::newRow("work window between actions") << true << false;
    QTest::newRow("work window during an action") << true << true;
    QTest::newRow("function window between actions") << false << false;
    QTest::newRow("function window during an action") << false << true;
}

void tst_ReliabilityFaults::hostWindowDestroyed()
{
    QFETCH(bool, workWindow);
    QFETCH(bool, duringAction);
    ReliabilityWorkWindow::callsAfterDestruction() = 0;
    ReliabilityFunctionWindow::callsAfterDestruction() = 0;

    TestLogSink sink;
    ReliabilitySession session(&sink, {kFrameButton, kBareButton});
    QPointer<ReliabilityWorkWindow> work = new ReliabilityWorkWindow;
    QPointer<ReliabilityFunctionWindow> function = new ReliabilityFunctionWindow;
    work->resize(200, 100);
    work->show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(function, &activate);
    QCOMPARE(session.manager()->chain()->functionObject(), function.data());

    // The button lives in a panel of its own, which outlives both windows.
    QWidget panel;
    auto *button = new QPushButton(QStringLiteral("甲"), &panel);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QPointer<QWidget> doomed = workWindow ? static_cast<QWidget *>(work.data())
                                          : static_cast<QWidget *>(function.data());
    connect(button, &QPushButton::clicked, this, [&] {
        if (duringAction)
            delete doomed.data();
    });

    QTest::mouseClick(button, Qt::LeftButton);
    if (!duringAction)
        delete doomed.data();
    QVERIFY(doomed.isNull());
    QTest::mouseClick(button, Qt::LeftButton);

    // The step of the first click was taken while the window was there.
    const QStringList expected = workWindow ? QStringList{kFrameButton, kBareButton}
                                            : QStringList{kFrameButton, kFrameButton};
    QCOMPARE(urlsOf(sink), expected);
    if (workWindow)
        QCOMPARE(session.manager()->chain()->currentWorkWindow(), nullptr);
    else
        QCOMPARE(session.manager()->chain()->functionObject(), nullptr);
    QCOMPARE(ReliabilityWorkWindow::callsAfterDestruction(), 0);
    QCOMPARE(ReliabilityFunctionWindow::callsAfterDestruction(), 0);
    QVERIFY(session.idle());
    delete work.data();
    delete function.data();
}

void tst_ReliabilityFaults::hostWindowDestroyedWithFocusInItsEditor_data()
{
    QTest::addColumn<bool>("workWindow");
    QTest::newRow("work window") << true;
    QTest::newRow("function window") << false;
}

void tst_ReliabilityFaults::hostWindowDestroyedWithFocusInItsEditor()
{
    // Destroying a window hides it, which takes the focus from its editor,
    // which ends its edit: the edit's signal comes while ~QWidget runs, when
    // the window's host interface is already gone.
    QFETCH(bool, workWindow);
    ReliabilityWorkWindow::callsAfterDestruction() = 0;
    ReliabilityFunctionWindow::callsAfterDestruction() = 0;

    TestLogSink sink;
    ReliabilitySession session(&sink, {});
    QObject context;
    QList<Emission> *emissions = recordEmissions(session.manager(), &context);
    QPointer<QWidget> window = workWindow ? static_cast<QWidget *>(new ReliabilityWorkWindow)
                                          : static_cast<QWidget *>(new ReliabilityFunctionWindow);
    auto *spin = addRow(new QVBoxLayout(window), QStringLiteral("数量"), new QSpinBox);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (workWindow)
        QVERIFY(session.manager()->chain()->currentWorkWindow());
    else
        QVERIFY(session.manager()->chain()->functionObject());
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());

    QTest::keyClick(spin, Qt::Key_5);   // the key release is the edit's trigger
    QVERIFY(emissions->isEmpty());
    delete window.data();

    QCOMPARE(ReliabilityWorkWindow::callsAfterDestruction(), 0);
    QCOMPARE(ReliabilityFunctionWindow::callsAfterDestruction(), 0);
    // The edit itself is not lost; the gone window gives it no frame path.
    QCOMPARE(emissions->size(), 1);
    QVERIFY2(emissions->first().url.startsWith(QLatin1String("--QSpinBox-")),
             qPrintable(emissions->first().url));
    QCOMPARE(session.manager()->chain()->currentWorkWindow(), nullptr);
    QCOMPARE(session.manager()->chain()->functionObject(), nullptr);
    QVERIFY(session.idle());
}

void tst_ReliabilityFaults::sinkCallsBackIntoTheService_data()
{
    QTest::addColumn<QString>("callback");
    QTest::addColumn<QStringList>("delivered");   // names of the chain's records, in order

    // The chain is a dialog command: acceptance, OK click, command.
    QTest::newRow("records a named action")
        << "recordAction" << QStringList{"accepted", "OpenProject", "确定", "设置"};
    QTest::newRow("finishes a named action")
        << "finishAction" << QStringList{"accepted", "OpenProject", "确定", "设置"};
    QTest::newRow("disables the service") << "setEnabled" << QStringList{"accepted"};
    QTest::newRow("ends recording for good") << "setRecordLevel" << QStringList{"accepted"};
    QTest::newRow("sets a common value")
        << "setCommonValue" << QStringList{"accepted", "确定", "设置"};
}

void tst_ReliabilityFaults::sinkCallsBackIntoTheService()
{
    QFETCH(QString, callback);
    QFETCH(QStringList, delivered);

    CallbackSink sink;
    ReliabilitySession session(&sink, ReliabilityScript::configuredLocations() + QStringList{"OpenProject"});
    TRVUserActionLog *service = session.service();
    ReliabilityScript script;
    QVERIFY(script.show());
    service->startAction(QStringLiteral("OpenProject"));

    int calls = 0;
    sink.onWrite = [&](const QString &) {
        // The first delivery calls back; what it starts may deliver again
        // inside it, and only finishAction calls back from there too.
        const int call = calls++;
        if (callback == QLatin1String("finishAction") && call <= 1) {
            // The second time the start is already forgotten: nothing happens.
            service->finishAction(QStringLiteral("OpenProject"), QJsonObject());
        } else if (call != 0) {
            return;
        } else if (callback == QLatin1String("recordAction")) {
            QJsonObject data;
            service->recordAction(QDateTime::currentDateTime(), QDateTime::currentDateTime(),
                                  QStringLiteral("OpenProject"), data);
        } else if (callback == QLatin1String("setEnabled")) {
            service->setEnabled(false);
        } else if (callback == QLatin1String("setRecordLevel")) {
            service->setRecordLevel(5);
        } else if (callback == QLatin1String("setCommonValue")) {
            service->setCommonValue(QStringLiteral("prjname"), QStringLiteral("后来"));
        }
    };

    script.perform(7);   // the dialog command

    QStringList names;
    for (const TestLogSink::Call &call : sink.calls)
        names.append(call.json().value(QStringLiteral("actionName")).toString());
    QCOMPARE(names, delivered);
    QVERIFY(session.idle());
    if (callback == QLatin1String("setCommonValue")) {
        QVERIFY(!sink.calls.first().json().contains(QStringLiteral("prjname")));
        QCOMPARE(sink.calls.last().json().value(QStringLiteral("prjname")).toString(),
                 QStringLiteral("后来"));
    }

    // Capture went on all the time; what the callback switched decides the rest.
    sink.onWrite = nullptr;
    service->setEnabled(true);
    const int before = sink.calls.size();
    script.perform(0);
    QCOMPARE(sink.calls.size() - before, callback == QLatin1String("setRecordLevel") ? 0 : 1);
}

void tst_ReliabilityFaults::sinkDeletesTheService_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("first");
    QTest::newRow("a single action") << 0 << ReliabilityScript::expectedUrls(0).first();
    QTest::newRow("the innermost of a chain") << 7 << ReliabilityScript::expectedUrls(7).first();
}

void tst_ReliabilityFaults::sinkDeletesTheService()
{
    // The host's sink deletes the service while it takes a record: the
    // capture engine is still below it on the stack.
    QFETCH(int, step);
    QFETCH(QString, first);
    CallbackSink sink;
    ReliabilitySession session(&sink, ReliabilityScript::configuredLocations());
    QPointer<TRVControlManager> manager = session.manager();
    ReliabilityScript script;
    QVERIFY(script.show());
    sink.onWrite = [&](const QString &) {
        sink.onWrite = nullptr;
        delete session.service();
    };

    script.perform(step);
    QVERIFY(session.service() == nullptr);
    QCOMPARE(urlsOf(sink), QStringList{first});
    // Capture stopped with the service; what was left of the chain is dropped.
    QVERIFY(!spyCallbacksActive());
    QTRY_VERIFY(manager.isNull());

    for (int next = 0; next < ReliabilityScript::stepsPerCycle(); ++next)
        script.perform(next);
    QCOMPARE(sink.calls.size(), 1);
}

void tst_ReliabilityFaults::localLogFileOnFullDevice()
{
#if defined(Q_OS_WIN)
    QSKIP("Windows has no device that refuses every write (NUL takes them)");
#endif
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    TestLogSink sink;
    ReliabilitySession session(&sink, ReliabilityScript::configuredLocations());
    session.service()->setLocalLogFile(QStringLiteral("/dev/full"));
    ReliabilityScript script;
    QVERIFY(script.show());

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^TRVUserLogError:.*/dev/full")));
    const QStringList expected = script.perform(0);

    // The sink has the record all the same.
    QCOMPARE(urlsOf(sink), expected);
}

void tst_ReliabilityFaults::localLogFileOnRestrictedFileSystem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only file system") << "ro";
    QTest::newRow("nearly full file system") << "full";
}

void tst_ReliabilityFaults::localLogFileOnRestrictedFileSystem()
{
    QFETCH(QString, kind);
#if defined(Q_OS_WIN)
    // Windows has no private mounts for a process to make, and the read-only
    // attribute binds no administrator. A file that another program holds
    // open without sharing writes refuses the append the same way; a nearly
    // full volume cannot be made without an administrator.
    if (kind == QLatin1String("full"))
        QSKIP("a nearly full volume cannot be made by an unprivileged Windows process");
    QTemporaryDir windowsDir;
    QVERIFY(QDir(windowsDir.path()).mkpath(kind));
    const QString heldPath = windowsDir.filePath(kind + QStringLiteral("/log"));
    {
        QFile file(heldPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}\n");
    }
    struct HeldOpen
    {
        HANDLE handle;
        ~HeldOpen() { CloseHandle(handle); }
    } held{CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(heldPath).utf16()),
                       GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr)};
    QVERIFY(held.handle != INVALID_HANDLE_VALUE);
    const QByteArray mounts = QFile::encodeName(windowsDir.path());
#else
    const QByteArray mounts = qgetenv("USERLOG_RELIABILITY_MOUNTS");
#endif
    if (mounts.isEmpty()) {
        // Runs itself again in a private mount namespace that has the two
        // file systems: a read-only one and one with 100 bytes left.
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("unshare is not available");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ro")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("full")));
        const QString script = QStringLiteral(
            "set -e; d=\"$1\"; shift; "
            "mount -t tmpfs -o size=64k tmpfs \"$d/full\"; "
            "head -c 65436 /dev/zero > \"$d/full/log\"; "
            "mount -t tmpfs tmpfs \"$d/ro\"; echo '{}' > \"$d/ro/log\"; "
            "mount -o remount,ro \"$d/ro\"; "
            "exec \"$@\"");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("USERLOG_RELIABILITY_MOUNTS"), dir.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                     QStringLiteral("sh"), dir.path(), QCoreApplication::applicationFilePath(),
                     QStringLiteral("localLogFileOnRestrictedFileSystem:%1").arg(QString::fromLatin1(QTest::currentDataTag()))});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        if (output.contains("unshare failed") || output.contains("mount:"))
            QSKIP(qPrintable(QStringLiteral("no private mounts here: ") + QString::fromLocal8Bit(output).left(200)));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains(" 0 failed,") && !output.contains("SKIP"), output.constData());
        return;
    }

    const QString path = QString::fromLocal8Bit(mounts) + QLatin1Char('/') + kind
        + QStringLiteral("/log");
    QFile before(path);
    QVERIFY(before.exists());
    const qint64 size = before.size();
    QFile probe(path);
    QVERIFY(!probe.open(QIODevice::WriteOnly | QIODevice::Append) || kind == QLatin1String("full"));
    probe.close();

    TestLogSink sink;
    ReliabilitySession session(&sink, ReliabilityScript::configuredLocations());
    session.service()->setLocalLogFile(path);
    ReliabilityScript script;
    QVERIFY(script.show());
    if (kind == QLatin1String("full"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TRVUserLogError:.*/log")));
    const QStringList expected = script.perform(0);

    QCOMPARE(urlsOf(sink), expected);
    // No half record is left behind in the file.
    QCOMPARE(QFileInfo(path).size(), size);
}

void tst_ReliabilityFaults::fiftyNestedModalDialogs()
{
    // A button of the work window opens dialog 1; a button of each dialog
    // opens the next, up to dialog 50. Then each dialog is accepted by its OK
    // button, the innermost first. Inputs are spaced by a few milliseconds so
    // that no two of them count as one burst.
    static constexpr int depth = 50;
    static constexpr int spacing = 3;
    const QString frame = QStringLiteral("Test|Frame");
    const auto openStep = [](int k) { return QStringLiteral("-QPushButton-打开%1").arg(k); };
    const auto okStep = [](int k) { return QStringLiteral("-QPushButton-确定%1").arg(k); };
    const auto acceptedStep = [](int) { return QStringLiteral("-QPushButton-accepted"); };
    // A chain location: the frame path once, then each step without it.
    const auto chain = [&](const QStringList &steps) { return frame + QLatin1Char('-') + steps.join(QLatin1Char('-')); };

    TestLogSink sink;
    ReliabilitySession session(&sink, {chain({openStep(0)})});
    QObject context;
    QList<Emission> *emissions = recordEmissions(session.manager(), &context);
    Desk desk;
    auto *first = desk.add(new QPushButton(QStringLiteral("打开0")));
    QVERIFY(desk.show());

    QDateTime beforeShow[depth];    // k: just before dialog k+1 was shown
    QDateTime afterReturn[depth];   // k: when the slot of "打开k" was about to return
    std::function<void(int, QWidget *)> open = [&](int k, QWidget *parent) {
        // Dialog k, opened by "打开k-1".
        QDialog dialog(parent);
        auto *row = new QHBoxLayout(&dialog);
        QPushButton *next = nullptr;
        if (k < depth) {
            next = new QPushButton(QStringLiteral("打开%1").arg(k), &dialog);
            row->addWidget(next);
            connect(next, &QPushButton::clicked, &dialog, [&, k, self = &dialog] {
                open(k + 1, self);
                afterReturn[k] = QDateTime::currentDateTime();
            });
        }
        auto *ok = new QPushButton(QStringLiteral("确定%1").arg(k), &dialog);
        row->addWidget(ok);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(spacing, &dialog, [next, ok] {
            if (next)
                QTest::mouseClick(next, Qt::LeftButton);   // returns when dialog k+1 is done
            QTimer::singleShot(spacing, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
        });
        beforeShow[k - 1] = QDateTime::currentDateTime();
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    };
    connect(first, &QPushButton::clicked, this, [&] {
        open(1, &desk.window);
        afterReturn[0] = QDateTime::currentDateTime();
    });

    QTest::mouseClick(first, Qt::LeftButton);

    // Expected records, in delivery order: the acceptance of dialog k nests in
    // its OK click, which is a sibling of the open button of dialog k (both on
    // level k); everything of dialog k comes out when "打开k-1" ends.
    struct Expected
    {
        QString url;
        int kind;   // 0 open k, 1 ok k, 2 accepted k
        int k;
    };
    QList<Expected> expected;
    const auto stepsTo = [&](int k) {   // open 0 .. open k-1
        QStringList steps;
        for (int i = 0; i < k; ++i)
            steps.append(openStep(i));
        return steps;
    };
    expected.append({chain(stepsTo(depth) << okStep(depth) << acceptedStep(depth)), 2, depth});
    expected.append({chain(stepsTo(depth) << okStep(depth)), 1, depth});
    for (int k = depth - 1; k >= 1; --k) {
        expected.append({chain(stepsTo(k) << okStep(k) << acceptedStep(k)), 2, k});
        expected.append({chain(stepsTo(k + 1)), 0, k});
        expected.append({chain(stepsTo(k) << okStep(k)), 1, k});
    }
    expected.append({chain({openStep(0)}), 0, 0});

    QStringList expectedUrls;
    for (const Expected &e : expected)
        expectedUrls.append(e.url);
    QCOMPARE(urlsOf(*emissions), expectedUrls);
    QCOMPARE(emissions->size(), 3 * depth);

    // End times. Open k ends when dialog k+1 is shown; OK k ends when the
    // action around it (open k-1) returns; the acceptance of dialog k ends
    // when the OK click around it returns, before the open button's slot does.
    QHash<QString, Emission> byUrl;
    for (const Emission &e : *emissions)
        byUrl.insert(e.url, e);
    for (const Expected &e : expected) {
        const Emission &got = byUrl.value(e.url);
        QVERIFY2(got.begin <= got.end, qPrintable(e.url));
        if (e.kind == 0) {
            QVERIFY2(got.end >= beforeShow[e.k], qPrintable(e.url));
            const Emission &okInside = byUrl.value(chain(stepsTo(e.k + 1) << okStep(e.k + 1)));
            QVERIFY2(got.end <= okInside.begin, qPrintable(e.url));
        } else if (e.kind == 1) {
            QVERIFY2(got.end >= afterReturn[e.k - 1], qPrintable(e.url));
            if (e.k > 1) {
                const Emission &nextOk = byUrl.value(chain(stepsTo(e.k - 1) << okStep(e.k - 1)));
                QVERIFY2(got.end <= nextOk.begin, qPrintable(e.url));
            }
        } else {
            QVERIFY2(got.end <= afterReturn[e.k - 1], qPrintable(e.url));
            const Emission &okAround = byUrl.value(chain(stepsTo(e.k) << okStep(e.k)));
            QVERIFY2(got.end >= okAround.begin, qPrintable(e.url));
        }
    }

    // Through the service: the outermost record, configured, came last.
    QCOMPARE(urlsOf(sink), QStringList{chain({openStep(0)})});
    QVERIFY(session.idle());
}

QTEST_MAIN(tst_ReliabilityFaults)
#include "tst_reliability_faults.moc"
