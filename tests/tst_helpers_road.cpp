// One command from the ribbon to its confirmed dialog, through the installed
// library: three nested actions delivered innermost first with chain
// locations, generalised locations, feature data and consistent end times.
// Also the fixed set of control helpers that set-up creates.

#include "HelperTestSession.h"
#include "ITRVUserLogFunction.h"
#include "PMXBaseMenu.h"
#include "QtitanRibbonBar.h"
#include "TRVControlHelperList.h"
#include "TRVControlManager.h"
#include "TRVCustomTitleDialog.h"
#include "TRVResBatchConvForm.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TestWorkWindow.h"

#include <QAction>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kBqFrame = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString kMenuStep = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算");
const QString kOkStep = QStringLiteral("-TRVResBatchConvForm-QPushButton-确定");
const QString kAcceptStep = QStringLiteral("-TRVResBatchConvForm-QPushButton-accepted");

// How long the button's slots and the command's slot keep working after the
// dialog's acceptance: the end times must come from these returns.
const int kAfterAcceptMs = 150;
const int kAfterExecMs = 300;

// The conversion settings the host's dialog reports as its function data.
QJsonObject conversionData()
{
    QJsonObject data;
    const QStringList keys = {QStringLiteral("HasReplaceRes"), QStringLiteral("HasDeleteRes"),
                              QStringLiteral("LaborFactoModfiedr"), QStringLiteral("MaterialFactorModfied"),
                              QStringLiteral("MachineFactorModfied"), QStringLiteral("EquipmentFactorModfied"),
                              QStringLiteral("PrimaryMaterialFactorModfied"), QStringLiteral("PriceFactorModfied")};
    for (int i = 0; i < keys.size(); ++i)
        data.insert(keys.at(i), i % 2 == 0);
    return data;
}

// The decorated dialog that shows the conversion form. It is the function
// window while it is active. No Q_OBJECT of its own: its class name stays
// the decorated dialog's, which the location rules look for.
class BatchConvDialog : public TRVCustomTitleDialog, public ITRVUserLogFunction
{
public:
    explicit BatchConvDialog(QWidget *parent) : TRVCustomTitleDialog(parent), form(new TRVResBatchConvForm)
    {
        setForm(form);
    }
    QJsonObject functionData() override { return conversionData(); }
    QString functionName() override { return QStringLiteral("TRVResBatchConvForm"); }

    TRVResBatchConvForm *form;
};

} // namespace

class tst_HelpersRoad : public QObject
{
    Q_OBJECT

private slots:
    void ribbonCommandConfirmedInItsDialog();
    void setUpCreatesTheFixedHelpersInOrder();
};

void tst_HelpersRoad::ribbonCommandConfirmedInItsDialog()
{
    const QString commandUrl = kBqFrame + kMenuStep;
    const QString okUrl = QStringLiteral("%") + kMenuStep + kOkStep;
    const QString acceptUrl = okUrl + kAcceptStep;
    HelperTestSession session({QStringLiteral("%") + kMenuStep, okUrl, acceptUrl});

    QJsonObject windowData;
    windowData.insert(QStringLiteral("JobName"), QStringLiteral("一号楼"));
    TestWorkWindow window(kBqFrame, windowData);
    window.resize(600, 400);
    auto *ribbon = new Qtitan::RibbonBar(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(ribbon);
    PMXBaseMenu menu(ribbon);
    QAction *convert = menu.addAction(QStringLiteral("批量换算"));

    bool clicked = false;
    connect(convert, &QAction::triggered, this, [&] {
        BatchConvDialog dialog(&window);
        QPushButton *ok = dialog.form->okButton();
        // Runs after the form's own slot, which accepts the dialog.
        connect(ok, &QPushButton::clicked, this, [] { QTest::qSleep(kAfterAcceptMs); });
        // The user confirms the dialog from inside its event loop, once the
        // window system has made it the active window (the function window).
        QTimer::singleShot(0, &dialog, [&dialog, ok, &clicked] {
            dialog.activateWindow();
            if (!QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }))
                return;
            clicked = true;
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        dialog.exec();
        QTest::qSleep(kAfterExecMs);
    });

    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(convert).center());
    QVERIFY(clicked);

    // Innermost first: the acceptance when the click's step is popped, the
    // click when the command's step is popped, the command last.
    QCOMPARE(session.urls(), (QStringList{acceptUrl, okUrl, commandUrl}));

    // The manager emitted these three and nothing else.
    QCOMPARE(session.emittedUrls(), (QStringList{acceptUrl, okUrl, commandUrl}));
    const QList<HelperTestSession::Emitted> &e = session.emitted;
    const HelperTestSession::Emitted &accept = e.at(0);
    const HelperTestSession::Emitted &click = e.at(1);
    const HelperTestSession::Emitted &command = e.at(2);

    // The command's time stopped when the modal dialog was shown, before the
    // user clicked in it; the click ended when the command's slot returned,
    // the acceptance when the click's slots returned.
    QVERIFY(command.end <= click.begin);
    QVERIFY(command.begin <= command.end);
    QVERIFY(click.begin <= accept.begin);
    QVERIFY(accept.begin.msecsTo(accept.end) >= kAfterAcceptMs);
    QVERIFY(accept.end.msecsTo(click.end) >= kAfterExecMs);
    QVERIFY(click.begin.msecsTo(click.end) >= kAfterAcceptMs + kAfterExecMs);

    for (const TestLogSink::Call &call : session.sink.calls) {
        const QJsonObject record = call.json();
        QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), QStringLiteral("MouseTrigger"));
        QCOMPARE(record.value(QStringLiteral("JobName")).toString(), QStringLiteral("一号楼"));
    }

    const QJsonObject commandRecord = session.record(commandUrl);
    QCOMPARE(commandRecord.value(QStringLiteral("actionName")).toString(), QStringLiteral("批量换算"));
    QCOMPARE(commandRecord.value(QStringLiteral("CurWin")).toString(), QStringLiteral("FBFX"));
    QCOMPARE(commandRecord.value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("%") + kMenuStep);
    QCOMPARE(commandRecord.value(QStringLiteral("duration")).toString(),
             QString::number(command.begin.msecsTo(command.end)));

    const QJsonObject okRecord = session.record(okUrl);
    QCOMPARE(okRecord.value(QStringLiteral("actionName")).toString(), QStringLiteral("确定"));
    const QJsonObject settings = conversionData();
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        QCOMPARE(okRecord.value(it.key()), it.value());
    QVERIFY(!okRecord.contains(QStringLiteral("CurWin")));

    const QJsonObject acceptRecord = session.record(acceptUrl);
    QCOMPARE(acceptRecord.value(QStringLiteral("actionName")).toString(), QStringLiteral("accepted"));
    QVERIFY(!acceptRecord.contains(QStringLiteral("HasReplaceRes")));
}

void tst_HelpersRoad::setUpCreatesTheFixedHelpersInOrder()
{
    HelperTestSession session{QStringList()};
    const QStringList expected = {
        QStringLiteral("TRVUserLogYNVTableViewControlHepler"),
        QStringLiteral("TRVUserLogYNVTreeViewControlHepler"),
        QStringLiteral("TRVUserLogQuickAccessBarControlHepler"),
        QStringLiteral("TRVUserLogCustomControlHelper"),
        QStringLiteral("TRVUserLogRibbonBarControlHepler"),
        QStringLiteral("TRVUserLogButtonControlHepler"),
        QStringLiteral("TRVUserlogActionControlHelper"),
        QStringLiteral("TRVUserLogComboBoxControlHelper"),
        QStringLiteral("TRVUserLogTabBarControlHelper"),
        QStringLiteral("TRVUserLogViewItemControlHelper"),
        QStringLiteral("TRVUserLogSystemControlHepler"),
        QStringLiteral("TRVUserLogEidtWidgetControlHelper"),
        QStringLiteral("TRVUserLogDialogControlHelper"),
        QStringLiteral("TRVUserLogSliderControlHelper"),
    };

    QStringList processWide;
    for (TRVUserLogBaseControlHelper *helper : TRVControlHelperList::helpers())
        processWide.append(QString::fromLatin1(helper->metaObject()->className()));
    QCOMPARE(processWide, expected);

    QStringList owned;
    for (TRVUserLogBaseControlHelper *helper : session.manager()->helpers())
        owned.append(QString::fromLatin1(helper->metaObject()->className()));
    QCOMPARE(owned, expected);
}

QTEST_MAIN(tst_HelpersRoad)
#include "tst_helpers_road.moc"
