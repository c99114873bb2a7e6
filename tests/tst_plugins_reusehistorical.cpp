// Historical data reuse dialog: fixed locations for its close and confirm
// paths, statistics copied into the outgoing log record. Each case runs as
// the library runs it: dispatch of the finished action, then the log data
// dispatch with the location the action ended with.

#include "PluginTestSupport.h"
#include "TRVBaseFunctionDataPlugin.h"
#include "PMXRadioButton.h"
#include "TRVCustomTitleDialog.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QHBoxLayout>
#include <QtTest>

namespace {

// Must stay above B, M and R: constants of one source file are initialised from top to bottom, and
// these three are built from it.
const QString Form = QStringLiteral("-TRVReuseHistoricalDataForm");
const QString B = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master") + Form;
const QString M = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master") + Form;
const QString R = QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master") + Form;

// AllTiem is deliberately missing from functionData(), so the closing rows also cover a statistic
// that the host does not supply.
const QStringList closingKeys = {
    QStringLiteral("InsertBQCount"), QStringLiteral("ReplaceBQCount"), QStringLiteral("InsertNormCount"),
    QStringLiteral("ReplaceNormCount"), QStringLiteral("SucceedAllBQCount"), QStringLiteral("AllTiem"),
};
const QStringList historyKeys = {QStringLiteral("HfileType"), QStringLiteral("HmarkSelect"),
                                 QStringLiteral("HfileSize")};
// Shares curProjectType, sourceAllBQCount and sourceALLNormCount with autoPriceKeys.
// functionData() inserts such keys twice, and the later value stays.
const QStringList takeOverKeys = {
    QStringLiteral("curProjectType"), QStringLiteral("ismatchCur"), QStringLiteral("filterType"),
    QStringLiteral("selectAll"), QStringLiteral("includeNorm"), QStringLiteral("sourceAllBQCount"),
    QStringLiteral("sourceALLNormCount"), QStringLiteral("targetAllBqCount"), QStringLiteral("targetAllNormCount"),
    QStringLiteral("selectBqCount"), QStringLiteral("selectNormCount"),
};
const QStringList autoPriceKeys = {
    QStringLiteral("curProjectType"), QStringLiteral("IsPreciseMatch"), QStringLiteral("CodeMatch"),
    QStringLiteral("isNameMatch"), QStringLiteral("isSpecMatch"), QStringLiteral("isUnitMatch"),
    QStringLiteral("isAutoPriceALLBQ"), QStringLiteral("AutoPriceIsAll"), QStringLiteral("AutoPriceIsSameDB"),
    QStringLiteral("AutoPriceIsSameTrade"), QStringLiteral("sourceAllBQCount"), QStringLiteral("sourceALLNormCount"),
    QStringLiteral("AutoPriceJobCount"), QStringLiteral("beforeBqCount"), QStringLiteral("beforeNormCount"),
};
const QStringList autoPriceResultKeys = {QStringLiteral("AutoPriceSucceedBQCount"),
                                         QStringLiteral("AutoPriceFailureBQCount"), QStringLiteral("AutoPriceTime")};

// Every key the dialog can report, with a value of its own (mixed types).
QJsonObject functionData()
{
    // The counter runs on across all lists: InsertBQCount gets 1, ReplaceBQCount 2, and
    // InsertNormCount at 3 becomes a boolean, false because 3 is odd. For a shared key the second
    // insert wins: curProjectType is first 10, then at 21 false. Reordering the lists changes the
    // values, but input and expectation both come from here and stay in step.
    QJsonObject data;
    int n = 0;
    for (const QStringList *keys : {&closingKeys, &historyKeys, &takeOverKeys, &autoPriceKeys, &autoPriceResultKeys}) {
        for (const QString &key : *keys)
            data.insert(key, ++n % 3 == 0 ? QJsonValue(n % 2 == 0) : QJsonValue(n));
    }
    // Has to follow the loop, which would otherwise overwrite the text with a number. It adds a
    // string to the numbers and booleans.
    data.insert(QStringLiteral("HfileType"), QStringLiteral("TRV"));
    data.remove(QStringLiteral("AllTiem")); // not supplied by the host: written empty
    return data;
}

QJsonObject pick(const QStringList &keys)
{
    // Keys without a value are kept as empty entries rather than dropped, so AllTiem is part of
    // what the closing rows expect.
    return pickKeysOrEmpty(functionData(), keys);
}

} // namespace

// The host's historical data reuse form with its two source choices.
class TRVReuseHistoricalDataForm : public QWidget
{
    Q_OBJECT
public:
    // Class name and captions are not free to choose: they appear in the recorded locations, which
    // the patterns compare as text.
    TRVReuseHistoricalDataForm()
        : history(new PMXRadioButton(QStringLiteral("历史工程"), this)),
          current(new PMXRadioButton(QStringLiteral("本工程"), this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(history);
        layout->addWidget(current);
        // With the historical source checked at the start, the click on the other button in
        // dialogInTheHost() is a real change of the choice.
        history->setChecked(true);
    }

    PMXRadioButton *history;
    PMXRadioButton *current;
};

class TestReuseHistoricalPlugin : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes_data();
    void tableSizes();
    void locationAndLogData_data();
    void locationAndLogData();
    void dialogInTheHost();
};

void TestReuseHistoricalPlugin::locationAndLogData_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedLog");

    // Expected where an action has a location of its own but no statistics; the log record must
    // then stay empty.
    const QJsonObject none;
    // M already ends with the form, and the escape step names it a second time. The alias swaps
    // that repeated part for the close button, and the closing statistics are expected under the
    // new location.
    QTest::newRow("escape logs as the close button, measure module")
        << M + "-TRVReuseHistoricalDataForm-DialogEscClose" << M + "-QToolButton-m_pQueryClose" << pick(closingKeys);
    QTest::newRow("close button, bill module")
        << B + "-QToolButton-m_pQueryClose" << B + "-QToolButton-m_pQueryClose" << pick(closingKeys);
    // Both source choices end up in one location, so the log does not tell them apart. The rows
    // for unpriced bills and fuzzy matching merge their pairs in the same way.
    QTest::newRow("current project logs as historical project")
        << B + "-PMXRadioButton-本工程" << B + "-PMXRadioButton-历史工程" << none;
    QTest::newRow("file double-click counts as open, resource module")
        << R + "-PMXRadioButton-历史工程-TRVOpenFileDialog-innerPMX::innerShellTreeView-DoubleClicked-TRVOpenFileDialog-QWidget-accepted"
        << R + "-PMXRadioButton-历史工程-TRVOpenFileDialog-QToolButton-打开-TRVOpenFileDialog-QToolButton-accepted"
        << none;
    QTest::newRow("unpriced bills log as all bills")
        << M + "-PMXRadioButton-未组价清单" << M + "-PMXRadioButton-所有清单" << none;
    QTest::newRow("fuzzy match logs as precise match")
        << B + "-PMXRadioButton-模糊匹配" << B + "-PMXRadioButton-精准匹配" << none;
    QTest::newRow("file dialog escape")
        << B + "-PMXRadioButton-历史工程-TRVOpenFileDialog-TRVOpenFileDialog-DialogEscClose"
        << B + "-PMXRadioButton-历史工程-TRVOpenFileDialog-QToolButton-m_pQueryClose" << none;
    // The doubled "-" in the expected location encloses an empty field and is part of the alias
    // target.
    QTest::newRow("price form escape")
        << B + "-PMXRadioButton-历史工程-TRVReuseHistoricalDataForm-TRVReuseDataPriceForm-DialogEscClose"
        << B + "-PMXRadioButton-历史工程--QWidgetWindow-WinClose" << none;
    QTest::newRow("same trade jobs escape")
        << M + "-PMXButton-自动组价-TRVSelectSameTradeJobsDialog-TRVSelectSameTradeJobsDialog-DialogEscClose"
        << M + "-PMXButton-自动组价-TRVSelectSameTradeJobsDialog-QToolButton-m_pQueryClose" << none;
    // Two stages have to work together: the alias turns the escape into the confirm button, and
    // that location then selects the three result statistics.
    QTest::newRow("result message escape counts as confirming")
        << B + "-PMXButton-自动组价-TRVReuseHistoricalDataForm-PMXMessageBox-DialogEscClose"
        << B + "-PMXButton-自动组价-TRVReuseHistoricalDataForm-QPushButton-确定" << pick(autoPriceResultKeys);
    QTest::newRow("auto price applied")
        << R + "-PMXButton-自动组价-TRVSelectSameTradeJobsDialog-QPushButton-应用组价"
        << R + "-PMXButton-自动组价-TRVSelectSameTradeJobsDialog-QPushButton-应用组价" << pick(autoPriceKeys);
    QTest::newRow("bills inserted") << B + "-PMXButton-插入清单" << B + "-PMXButton-插入清单" << pick(takeOverKeys);
    QTest::newRow("pricing replaced, measure module")
        << M + "-PMXButton-替换组价" << M + "-PMXButton-替换组价" << pick(takeOverKeys);
    // A single key from the larger take-over set: selecting in the tree must not bring along the
    // counts that belong to inserting or replacing.
    QTest::newRow("project tree selection")
        << B + "-TRVUnifiedNavTreeView-Selected" << B + "-TRVUnifiedNavTreeView-Selected" << pick({"ismatchCur"});

    // The button that opens a historical project logs like the radio button,
    // before the alias lookup.
    QTest::newRow("history button then confirm")
        << B + "-PMXButton-选择历史工程-TRVReuseHistoricalDataForm-QPushButton-确定"
        << B + "-PMXRadioButton-历史工程-TRVReuseHistoricalDataForm-QPushButton-确定" << pick(historyKeys);
    // Shows why the rewrite comes first: only after 选择历史工程 has become the radio button does the
    // chain equal the alias source of the file dialog escape, which is then replaced by the close
    // button.
    QTest::newRow("history button then file dialog escape")
        << M + "-PMXButton-选择历史工程-TRVOpenFileDialog-TRVOpenFileDialog-DialogEscClose"
        << M + "-PMXRadioButton-历史工程-TRVOpenFileDialog-QToolButton-m_pQueryClose" << none;
    // Both occurrences must be rewritten, not just the first one. The result matches no pattern
    // with statistics, so nothing is logged.
    QTest::newRow("history button twice in one chain")
        << B + "-PMXButton-选择历史工程-TRVOpenFileDialog-QToolButton-取消-TRVReuseHistoricalDataForm-PMXButton-选择历史工程-TRVOpenFileDialog-QToolButton-取消"
        << B + "-PMXRadioButton-历史工程-TRVOpenFileDialog-QToolButton-取消-TRVReuseHistoricalDataForm-PMXRadioButton-历史工程-TRVOpenFileDialog-QToolButton-取消"
        << none;

    QTest::newRow("alias target is not aliased again")
        << B + "-PMXRadioButton-历史工程" << B + "-PMXRadioButton-历史工程" << none;
    // The tail is the one aliased in the first row. Under a foreign frame path it stays as it is
    // and yields no statistics, so aliases hold for the three main modules only.
    QTest::newRow("dialog outside the main modules is not widened")
        << "Job|OtherGroupFrame|OtherModuleFrame|Master" + Form + "-TRVReuseHistoricalDataForm-DialogEscClose"
        << "Job|OtherGroupFrame|OtherModuleFrame|Master" + Form + "-TRVReuseHistoricalDataForm-DialogEscClose"
        << none;
}

void TestReuseHistoricalPlugin::locationAndLogData()
{
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedLog);

    TestFunctionWindow function(QStringLiteral("TRVReuseHistoricalDataForm"), functionData());
    const TRVUserLogRecord record = dispatched(pluginRecord(location), &function);
    // The statistics go into the log record, never into the action's data.
    verifyRecord(record, expectedLocation, location, QJsonObject());

    // Asks with record.location, the result of the dispatch above, and not with the raw location.
    // The two calls must therefore keep this order.
    QCOMPARE(compact(loggedData(&function, record.location)), compact(expectedLog));
}

void TestReuseHistoricalPlugin::tableSizes_data()
{
    // Nine patterns and nine aliases, each in the three main modules.
    addTableSizeColumns();
    // Nine times three modules gives 27 for each of the two tables. A new pattern or alias that
    // applies to all three modules raises its number by three.
    QTest::newRow("TRVReuseHistoricalDataForm") << "TRVReuseHistoricalDataForm" << 27 << 27 << 0;
}

void TestReuseHistoricalPlugin::tableSizes()
{
    verifyTableSizes();
}

// The dialog used in the test host under the measure view: the source choice
// logs as one location, and closing it delivers the closing statistics.
void TestReuseHistoricalPlugin::dialogInTheHost()
{
    // Names the historical choice although the test clicks the other button; the alias makes the
    // record arrive here.
    const QString choice = M + "-PMXRadioButton-历史工程";
    const QString closed = M + "-QToolButton-m_pQueryClose";
    const QJsonObject settings{{choice, QStringLiteral("UserLogCostType=source")},
                               {closed, QStringLiteral("UserLogCostType=close")}};
    // The session gets only the frame path of the measure view. The form part contained in choice
    // and closed has to come from the dialog itself.
    TestDialogSession session(settings, QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master"),
                              QStringLiteral("TRVReuseHistoricalDataForm"), functionData());
    QVERIFY(session.isReady());
    auto *form = new TRVReuseHistoricalDataForm;
    session.showForm(form);

    // On the indicator: a radio button takes clicks only on its indicator and text.
    QTest::mouseClick(form->current, Qt::LeftButton, Qt::NoModifier, QPoint(6, form->current->height() / 2));
    QVERIFY(form->current->isChecked());
    // Keeps processing events until the record has arrived or the time limit is reached; a plain
    // check could run before the delivery.
    QTRY_VERIFY(!session.delivered(choice).isEmpty());
    QCOMPARE(session.delivered(choice).value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("source"));

    // The form is only the content; the title bar belongs to the window around it. The cast is
    // verified first because a null dialog would crash the next line.
    auto *dialog = qobject_cast<TRVCustomTitleDialog *>(form->window());
    QVERIFY(dialog);
    // Neither the form nor the dialog is used after this click, so the test does not depend on
    // whether closing destroys them.
    QTest::mouseClick(dialog->titleBar()->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!session.delivered(closed).isEmpty());
    const QJsonObject record = session.delivered(closed);
    const QJsonObject statistics = pick(closingKeys);
    // Compares the statistics key by key, since the delivered record also carries other entries
    // such as UserLogCostType.
    verifySameValues(record, statistics, statistics.keys());
    // The statistics belong to the closing only.
    QVERIFY(!session.delivered(choice).contains(QStringLiteral("InsertBQCount")));
}

// The moc file included below covers both classes with Q_OBJECT in this source file, the form as
// well as the test.
QTEST_MAIN(TestReuseHistoricalPlugin)
#include "tst_plugins_reusehistorical.moc"
