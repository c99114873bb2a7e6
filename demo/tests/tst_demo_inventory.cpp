// The demo's location inventory against what the library captured in the
// same session, and userlog-settings diff on it.

#include "ToolRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_DemoInventory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void capturedUrlsAreListed();
    void menusNeverOpenedAndPluginForms();
    void diffAgainstTheExampleSettings();
    void diffFindsARenamedCaption();

private:
    QTemporaryDir m_dir;
    QJsonObject m_inventory;
    QString m_inventoryPath;
};

void tst_DemoInventory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_inventoryPath = m_dir.filePath(QStringLiteral("inventory.json"));
    const ToolRun demo = runTool(QStringLiteral(USERLOG_DEMO_PATH),
                         {QStringLiteral("--inventory"), m_inventoryPath, QStringLiteral("--trace"),
                          m_dir.filePath(QStringLiteral("trace.json"))});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.output));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(readAll(m_inventoryPath), &error);
    QVERIFY2(document.isObject(), qPrintable(error.errorString()));
    m_inventory = document.object();
}

// Every action the library captured in the session (delivered or not) is
// in the inventory under the url it was captured with, the grid's cell
// editor too, which one scripted step opens and commits (it is asked for as
// it hides). Named actions, the host's own names, are on the trace's other
// track.
void tst_DemoInventory::capturedUrlsAreListed()
{
    const QJsonArray trace = QJsonDocument::fromJson(readAll(m_dir.filePath(QStringLiteral("trace.json"))))
                                 .array();
    QStringList captured;
    for (const QJsonValue &value : trace) {
        const QJsonObject event = value.toObject();
        if (event.value(QStringLiteral("ph")) == QLatin1String("X") && event.value(QStringLiteral("tid")) == 1)
            captured.append(event.value(QStringLiteral("args")).toObject().value(QStringLiteral("url")).toString());
    }
    QVERIFY(captured.size() >= 15);
    // A dead click, rage click or slow command is the url of the control
    // (or action) with a suffix: the inventory has that url.
    const QRegularExpression frustration(QStringLiteral("-(DeadClick|RageClick|Slow)$"));
    QStringList missing;
    int derived = 0;
    for (const QString &url : qAsConst(captured)) {
        QString listed = url;
        if (listed.contains(frustration)) {
            listed.remove(frustration);
            ++derived;
        }
        if (!m_inventory.contains(listed))
            missing.append(url);
    }
    QVERIFY(derived > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    QVERIFY(captured.contains(QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master--QExpandingLineEdit-")));
    for (auto it = m_inventory.constBegin(); it != m_inventory.constEnd(); ++it)
        QCOMPARE(it.value(), QJsonValue(QString()));
}

void tst_DemoInventory::menusNeverOpenedAndPluginForms()
{
    const QStringList expected{
        // Never chosen in the session, and in the frame path of both modules
        // the menu was seen in.
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-查询清单"),
        QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-查询清单"),
        // The dialog's controls under the command that opened it, rewritten
        // by the batch conversion's plugin; one never used.
        QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算-TRVResBatchConvForm-QCheckBox-删除人材机"),
        QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算-TRVResBatchConvForm-QPushButton-确定-TRVResBatchConvForm-QPushButton-accepted"),
        // Each tab, the view's kinds of action, a window's close, the file
        // dialog's ends.
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master--QTabBar-措施项目"),
        QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master--QListWidget-DoubleClicked"),
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master--QWidgetWindow-WinClose"),
        QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master--QPushButton-导入市场价--QPushButton-Cancel--QFileDialog-Rejected"),
    };
    for (const QString &url : expected)
        QVERIFY2(m_inventory.contains(url), qPrintable(url));
    // Never under the command's step: the main window's controls while the
    // command's dialog was open (they cannot be used then).
    for (auto it = m_inventory.constBegin(); it != m_inventory.constEnd(); ++it)
        QVERIFY2(!it.key().contains(QStringLiteral("批量换算-Qtitan::RibbonBar")), qPrintable(it.key()));
}

void tst_DemoInventory::diffAgainstTheExampleSettings()
{
    const ToolRun diff = runTool(QStringLiteral(USERLOG_SETTINGS_TOOL_PATH),
                         {QStringLiteral("diff"), QStringLiteral(USERLOG_EXAMPLE_SETTINGS), m_inventoryPath});
    // The example lists one form the demo does not have.
    QCOMPARE(diff.exitCode, 1);
    QVERIFY2(diff.output.contains(QStringLiteral("configured, but no url of the inventory (1):")),
             qPrintable(diff.output));
    QVERIFY(diff.output.contains(QStringLiteral("\"%-TRVBatchReplaceForm-PMXButton-替换\"")));
    QVERIFY(diff.output.contains(QStringLiteral("which no inventory lists (1):")));
    QVERIFY(diff.output.contains(QStringLiteral(":2: \"OpenProject|\"")));
    // A "%" entry answers the frame paths' urls: not reported unconfigured.
    QVERIFY(!diff.output.contains(QStringLiteral("\n  Job|BQGroupFrame|BQModuleFrame|Master--QCheckBox-显示子目\n")));
}

// The program's check box is renamed: the settings entry's records stop,
// and the renamed control is a url nobody configured.
void tst_DemoInventory::diffFindsARenamedCaption()
{
    QJsonObject renamed;
    for (auto it = m_inventory.constBegin(); it != m_inventory.constEnd(); ++it)
        renamed.insert(QString(it.key()).replace(QStringLiteral("显示子目"), QStringLiteral("显示子项")), QString());
    const QString renamedPath = m_dir.filePath(QStringLiteral("renamed.json"));
    QFile file(renamedPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(renamed).toJson());
    file.close();
    const QString settingsPath = m_dir.filePath(QStringLiteral("settings.json"));
    QFile settings(settingsPath);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("{\n    \"OpenProject|\": \"fnname=打开工程\",\n"
                   "    \"%--QCheckBox-显示子目\": \"fncode=3102\",\n"
                   "    \"%--QComboBox-计价方式\": \"fncode=3103\"\n}\n");
    settings.close();

    const ToolRun before = runTool(QStringLiteral(USERLOG_SETTINGS_TOOL_PATH),
                           {QStringLiteral("diff"), settingsPath, m_inventoryPath});
    QCOMPARE(before.exitCode, 0);
    QVERIFY2(before.output.contains(QStringLiteral("configured, but no url of the inventory (0):")),
             qPrintable(before.output));

    const ToolRun after = runTool(QStringLiteral(USERLOG_SETTINGS_TOOL_PATH),
                          {QStringLiteral("diff"), settingsPath, renamedPath});
    QCOMPARE(after.exitCode, 1);
    QVERIFY2(after.output.contains(QStringLiteral("configured, but no url of the inventory (1):\n  ")
                                   + settingsPath + QStringLiteral(":3: \"%--QCheckBox-显示子目\"\n")),
             qPrintable(after.output));
    QVERIFY(after.output.contains(QStringLiteral("\n  Job|BQGroupFrame|BQModuleFrame|Master--QCheckBox-显示子项\n")));
    QVERIFY(!after.output.contains(QStringLiteral("\n  Job|BQGroupFrame|BQModuleFrame|Master--QComboBox-计价方式\n")));
}

QTEST_GUILESS_MAIN(tst_DemoInventory)
#include "tst_demo_inventory.moc"
