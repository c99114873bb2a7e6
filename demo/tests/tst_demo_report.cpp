// userlog-report on the demo's records, on input that is not records, on
// values made to break SQL or HTML, and on a second run into the same
// database.

#include "ToolRun.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Rows of a statement's first column, from the kept database.
QStringList column(const QString &dbPath, const QString &statement)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement)) {
                while (query.next())
                    values.append(query.value(0).toString());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return values;
}

const QStringList chartIds{QStringLiteral("chart-features"), QStringLiteral("chart-triggers"),
                           QStringLiteral("chart-dialogs"), QStringLiteral("chart-durations"),
                           QStringLiteral("chart-days"), QStringLiteral("chart-hours")};

} // namespace

class tst_DemoReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void demoRecordsOnceWhateverTheFiles();
    void inputThatIsNotRecordsAndHostileValues();

private:
    QTemporaryDir m_dir;
    QString m_delivered;   // how many records the demo's session delivered
};

void tst_DemoReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const ToolRun demo = runTool(QStringLiteral(USERLOG_DEMO_PATH),
                         {QStringLiteral("--records"), m_dir.filePath(QStringLiteral("records.jsonl")),
                          QStringLiteral("--local-log"), m_dir.filePath(QStringLiteral("local.log"))});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.output));
    const QRegularExpressionMatch delivered =
        QRegularExpression(QStringLiteral("records delivered: +([0-9]+)")).match(demo.output);
    QVERIFY2(delivered.hasMatch(), qPrintable(demo.output));
    m_delivered = delivered.captured(1);
    QVERIFY(m_delivered.toInt() > 10);
}

// The demo's records are in its local log file (indented, no url) and in
// its JSON Lines (with url): loaded from both, and again, they are the
// records the demo delivered, once each, each with its url.
void tst_DemoReport::demoRecordsOnceWhateverTheFiles()
{
    const QString db = m_dir.filePath(QStringLiteral("demo.sqlite"));
    const QString page = m_dir.filePath(QStringLiteral("demo.html"));
    const QStringList inputs{m_dir.filePath(QStringLiteral("local.log")), m_dir.filePath(QStringLiteral("records.jsonl"))};
    const ToolRun first = runTool(QStringLiteral(USERLOG_REPORT_PATH),
                          QStringList{QStringLiteral("--settings"), QStringLiteral(USERLOG_EXAMPLE_SETTINGS),
                                      QStringLiteral("--db"), db, QStringLiteral("-o"), page} + inputs);
    QVERIFY2(first.exitCode == 0, qPrintable(first.output));
    QVERIFY2(first.output.contains(QStringLiteral("local.log: %1 records added, 0 already in the database, 0 not records")
                                       .arg(m_delivered)),
             qPrintable(first.output));
    QVERIFY(first.output.contains(QStringLiteral("records.jsonl: 0 records added, %1 already in the database").arg(m_delivered)));
    QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM records WHERE url <> ''")), QStringList{m_delivered});

    // The page, with the settings: features by their configured names,
    // every chart, the example's entry the demo has no control for.
    const QString html = readText(page);
    for (const QString &id : chartIds)
        QVERIFY2(html.contains(QStringLiteral("<svg class=\"chart\" id=\"%1\"").arg(id)), qPrintable(id));
    QVERIFY(html.contains(QStringLiteral("显示子目 (3102)")));
    QVERIFY(html.contains(QStringLiteral("<td>%-TRVBatchReplaceForm-PMXButton-替换</td>")));
    QVERIFY(!html.contains(QStringLiteral("<td>%--QCheckBox-显示子目</td>")));

    const ToolRun again = runTool(QStringLiteral(USERLOG_REPORT_PATH),
                          {QStringLiteral("--db"), db, QStringLiteral("-o"), page, m_dir.path()});
    QVERIFY2(again.exitCode == 0, qPrintable(again.output));
    QVERIFY(!again.output.contains(QRegularExpression(QStringLiteral("[1-9][0-9]* records added"))));
    QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM records")), QStringList{m_delivered});
}

void tst_DemoReport::inputThatIsNotRecordsAndHostileValues()
{
    const QString input = m_dir.filePath(QStringLiteral("hostile.jsonl"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"url\":\"Job--QPushButton-x'); DROP TABLE records; --\",\"record\":{\"trigertime\":\"2026-11-02 09:00:00\","
               "\"account\":\"a\\\"b\",\"fnname\":\"<script>alert(1)</script>\",\"duration\":\"5\",\"fnTrigger\":\"MouseTrigger\"}}\n"
               "this line is no record\n"
               "{\"url\":\"broken\",\"record\":{\"trigertime\":\n"
               "}\n"
               "{\"not\":\"a record\"}\n"
               "{\"trigertime\":\"2026-11-02 10:00:00\",\"actionName\":\"DialogEscClose\",\"duration\":\"0\"}\n");
    file.close();
    const QString settings = m_dir.filePath(QStringLiteral("settings.json"));
    QFile settingsFile(settings);
    QVERIFY(settingsFile.open(QIODevice::WriteOnly));
    settingsFile.write("{\"Job--QPushButton-<b>unused</b>\": \"fncode=1\"}");
    settingsFile.close();

    const QString db = m_dir.filePath(QStringLiteral("hostile.sqlite"));
    const QString page = m_dir.filePath(QStringLiteral("hostile.html"));
    const ToolRun report = runTool(QStringLiteral(USERLOG_REPORT_PATH),
                           {QStringLiteral("--settings"), settings, QStringLiteral("--db"), db,
                            QStringLiteral("-o"), page, input, m_dir.filePath(QStringLiteral("missing.jsonl"))});
    // A missing input is reported (exit 1); the page is written anyway.
    QCOMPARE(report.exitCode, 1);
    QVERIFY2(report.output.contains(QStringLiteral("hostile.jsonl: 2 records added, 0 already in the database, 3 not records")),
             qPrintable(report.output));
    QVERIFY(report.output.contains(QStringLiteral("missing.jsonl: no such file or folder")));
    // Stored as given, the table intact.
    QCOMPARE(column(db, QStringLiteral("SELECT url FROM records WHERE url <> ''")),
             QStringList{QStringLiteral("Job--QPushButton-x'); DROP TABLE records; --")});
    QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM rejected")), QStringList{QStringLiteral("3")});

    const QString html = readText(page);
    QVERIFY(!html.contains(QStringLiteral("<script>")));
    QVERIFY(!html.contains(QStringLiteral("<b>unused")));
    QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(html.contains(QStringLiteral("Job--QPushButton-&lt;b&gt;unused&lt;/b&gt;")));
    QVERIFY(html.contains(QStringLiteral("this line is no record")));
    // The url-less Escape close counts for its dialog, named by what it has.
    QVERIFY(html.contains(QStringLiteral("(DialogEscClose, no url)")));
}

QTEST_GUILESS_MAIN(tst_DemoReport)
#include "tst_demo_report.moc"
