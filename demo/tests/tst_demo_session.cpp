// Runs userlog-demo's scripted session and checks what the log sink received,
// record by record, so the demo keeps showing what the library does.

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One line of the file that --records names: the url and the record delivered for it.
struct Delivered
{
    QString url;
    QJsonObject record;
};

// What one demo process left behind. exitCode stays -1 unless the demo ends normally, and a file
// that cannot be opened leaves its member empty.
struct Run
{
    int exitCode = -1;
    QString output;
    QList<Delivered> records;
    QString localLog;
    QByteArray trace;
};

// Runs the demo to its end and reads its files before returning, because dir deletes them when it
// goes out of scope. extraArguments follow the default ones; traceFileThatCannotBeWritten() relies
// on the later --trace being the one that counts.
Run runDemo(const QStringList &extraArguments)
{
    Run run;
    QTemporaryDir dir;
    const QString recordsPath = dir.filePath(QStringLiteral("records.jsonl"));
    const QString localLogPath = dir.filePath(QStringLiteral("local.log"));
    const QString tracePath = dir.filePath(QStringLiteral("trace.json"));
    QProcess demo;
    // Puts stderr into the same text as stdout, so a test can look for a message without knowing
    // its channel.
    demo.setProcessChannelMode(QProcess::MergedChannels);
    // Text mode: a Windows program ends its lines with CR LF.
    demo.start(QStringLiteral(USERLOG_DEMO_PATH),
               QStringList{QStringLiteral("--records"), recordsPath, QStringLiteral("--local-log"),
                           localLogPath, QStringLiteral("--trace"), tracePath}
                   + extraArguments,
               QIODevice::ReadWrite | QIODevice::Text);
    // Two minutes for the whole session. After kill() the second wait lets the end of the process
    // be recorded, so that exitStatus() below reports a crash.
    if (!demo.waitForFinished(120000)) {
        demo.kill();
        demo.waitForFinished();
    }
    // The exit code of a crashed or killed process means nothing, so it becomes -1, which no test
    // expects.
    run.exitCode = demo.exitStatus() == QProcess::NormalExit ? demo.exitCode() : -1;
    run.output = QString::fromUtf8(demo.readAll());

    QFile records(recordsPath);
    if (records.open(QIODevice::ReadOnly)) {
        while (!records.atEnd()) {
            // Each line is a JSON document of its own. One that does not parse becomes an entry
            // with an empty url instead of being skipped, so deliversTheSessionInOrder() notices
            // it.
            const QJsonObject line = QJsonDocument::fromJson(records.readLine()).object();
            run.records.append({line.value(QStringLiteral("url")).toString(),
                                line.value(QStringLiteral("record")).toObject()});
        }
    }
    QFile local(localLogPath);
    // UTF-8 with the platform's line ends, written in text mode.
    if (local.open(QIODevice::ReadOnly | QIODevice::Text))
        run.localLog = QString::fromUtf8(local.readAll());
    QFile trace(tracePath);
    if (trace.open(QIODevice::ReadOnly))
        run.trace = trace.readAll();
    return run;
}

// Reads one count from the demo's summary: with the label "actions captured", the text "actions
// captured:   19" gives 19. A missing label gives -1, which keeps it apart from a count of 0.
int summaryCount(const QString &output, const QString &label)
{
    // The label is escaped so that it is matched literally, whatever characters it holds.
    const QRegularExpression line(QRegularExpression::escape(label) + QStringLiteral(":\\s+(\\d+)"));
    const QRegularExpressionMatch match = line.match(output);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Frame paths that the expected urls start with. Where a test appends "--", the empty segment
// between the two dashes belongs to the url.
const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString resSum = QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master");
// Urls recorded inside the dialog are expected with "%" in the place of the frame path.
const QString road = QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算-TRVResBatchConvForm-");

} // namespace

class tst_DemoSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deliversTheSessionInOrder();
    void recordFields_data();
    void recordFields();
    void slowCommandRecord();
    void commonAndProjectFields();
    void summaryAndLocalLog();
    void withoutSettingsEverythingIsDropped();
    void traceHoldsEveryAction();
    void traceNestsTheBatchConversion();
    void traceFileThatCannotBeWritten();

private:
    Run m_run;
};

// Qt Test calls this first and skips the tests when it fails, so a demo that does not run gives
// one failure instead of many.
void tst_DemoSession::initTestCase()
{
    m_run = runDemo({});
    // Printed before the comparison, because a failing QCOMPARE leaves the function at once.
    if (m_run.exitCode != 0)
        qWarning().noquote() << m_run.output;
    QCOMPARE(m_run.exitCode, 0);
}

void tst_DemoSession::deliversTheSessionInOrder()
{
    // The road of one action comes out innermost first: the dialog's
    // acceptance, the records nested in the command, the command last.
    const QStringList expected{
        QStringLiteral("OpenProject"),
        road + QStringLiteral("QPushButton-确定-TRVResBatchConvForm-QPushButton-accepted"),
        road + QStringLiteral("QCheckBox-替换人材机"),
        road + QStringLiteral("QPushButton-确定"),
        bq + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算"),
        bq + QStringLiteral("--QCheckBox-显示子目"),
        bq + QStringLiteral("--QComboBox-计价方式"),
        bq + QStringLiteral("--QTabBar-人材机汇总"),
        resSum + QStringLiteral("--QListWidget-Selected"),
        resSum + QStringLiteral("--ZXRYNVTableView-edit"),
        resSum + QStringLiteral("--QPushButton-导出报表-DeadClick"),
        resSum + QStringLiteral("--QListWidget-Selected-RageClick"),
        resSum + QStringLiteral("--QPushButton-重新计算"),
        resSum + QStringLiteral("--QPushButton-重新计算-Slow"),
        resSum + QStringLiteral("--QPushButton-导入市场价--QFileDialog-Accepted"),
        resSum + QStringLiteral("--QPushButton-工程选项-TRVProjectOptionForm-QToolButton-DialogEscClose"),
        resSum + QStringLiteral("--QWidgetWindow-WinClose"),
    };
    QStringList urls;
    for (const Delivered &d : qAsConst(m_run.records))
        urls.append(d.url);
    QCOMPARE(urls, expected);
}

void tst_DemoSession::recordFields_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QJsonObject>("fields");

    QTest::newRow("named action") << QStringLiteral("OpenProject")
        << QJsonObject{{"fncode", 4003}, {"fnname", "打开工程"}, {"actionName", "OpenProject"}};
    QTest::newRow("check box in the dialog") << road + QStringLiteral("QCheckBox-替换人材机")
        << QJsonObject{{"fnControlState", 2}, {"fnTrigger", "MouseTrigger"}};
    QTest::newRow("dialog OK with the form's state") << road + QStringLiteral("QPushButton-确定")
        << QJsonObject{{"actionName", "确定"}, {"fncode", "3001"}, {"IsOnline", true},
                       {"fnTrigger", "MouseTrigger"}, {"HasReplaceRes", true},
                       {"HasDeleteRes", false}, {"LaborFactoModfiedr", false},
                       {"MaterialFactorModfied", false}, {"MachineFactorModfied", false},
                       {"EquipmentFactorModfied", false}, {"PrimaryMaterialFactorModfied", false},
                       {"PriceFactorModfied", false}};
    QTest::newRow("ribbon command")
        << bq + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算")
        << QJsonObject{{"CurWin", "FBFX"}, {"fnTrigger", "MouseTrigger"}, {"fncode", "3101"},
                       {"moduleName", "分部分项"}};
    QTest::newRow("check box") << bq + QStringLiteral("--QCheckBox-显示子目")
        << QJsonObject{{"fnControlState", 2}, {"fnname", "显示子目"}};
    QTest::newRow("combo box by key") << bq + QStringLiteral("--QComboBox-计价方式")
        << QJsonObject{{"fnControlState", "1:定额计价"}, {"fnTrigger", "KeyTrigger"}};
    QTest::newRow("tab switch") << bq + QStringLiteral("--QTabBar-人材机汇总")
        << QJsonObject{{"actionName", "人材机汇总"}, {"fnTrigger", "MouseTrigger"}};
    QTest::newRow("list selection") << resSum + QStringLiteral("--QListWidget-Selected")
        << QJsonObject{{"actionName", "Selected"}, {"fnTrigger", "MouseTrigger"},
                       {"moduleName", "人材机汇总"}};
    QTest::newRow("grid edit") << resSum + QStringLiteral("--ZXRYNVTableView-edit")
        << QJsonObject{{"fnControlState", "1-3-0.45-0.52"}, {"fnColName", "市场价"}};
    QTest::newRow("dead click") << resSum + QStringLiteral("--QPushButton-导出报表-DeadClick")
        << QJsonObject{{"actionName", "DeadClick"}, {"fnTrigger", "MouseTrigger"},
                       {"fnControlState", "disabled"}, {"fncode", "3201"},
                       {"fnname", "无效点击导出报表"}, {"moduleName", "人材机汇总"}};
    // Four presses 120 ms apart by the input's time stamps.
    QTest::newRow("rage click") << resSum + QStringLiteral("--QListWidget-Selected-RageClick")
        << QJsonObject{{"actionName", "RageClick"}, {"fnTrigger", "MouseTrigger"},
                       {"fnPressCount", 4}, {"duration", "360"}, {"fncode", "3202"},
                       {"moduleName", "人材机汇总"}};
    QTest::newRow("slow command") << resSum + QStringLiteral("--QPushButton-重新计算-Slow")
        << QJsonObject{{"actionName", "Slow"}, {"fnTrigger", "MouseTrigger"}, {"fncode", "3204"},
                       {"fnSlowThreshold", "1000"}, {"moduleName", "人材机汇总"}};
    QTest::newRow("Escape close")
        << resSum + QStringLiteral("--QPushButton-工程选项-TRVProjectOptionForm-QToolButton-DialogEscClose")
        << QJsonObject{{"actionName", "DialogEscClose"}, {"fnTrigger", "KeyTrigger"}};
    QTest::newRow("window close") << resSum + QStringLiteral("--QWidgetWindow-WinClose")
        << QJsonObject{{"actionName", "WinClose"}, {"fnname", "关闭窗口"}};
}

// Checks one row against the first record delivered for its url. That is enough because
// deliversTheSessionInOrder() expects each url once.
void tst_DemoSession::recordFields()
{
    QFETCH(QString, url);
    QFETCH(QJsonObject, fields);
    const auto found = std::find_if(m_run.records.cbegin(), m_run.records.cend(),
                                    [&](const Delivered &d) { return d.url == url; });
    // Stops here with the url in the message, before found is dereferenced.
    QVERIFY2(found != m_run.records.cend(), qPrintable(url));
    // A field that the record lacks reads as Undefined, which equals none of the expected values,
    // so absence fails too.
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        QCOMPARE(found->record.value(it.key()), it.value());
}

// The slow command's record is the command's own with the "-Slow" entry's
// fields: the same time, the same duration, past the threshold.
void tst_DemoSession::slowCommandRecord()
{
    const QString url = resSum + QStringLiteral("--QPushButton-重新计算");
    QJsonObject command;
    QJsonObject slow;
    for (const Delivered &d : qAsConst(m_run.records)) {
        if (d.url == url)
            command = d.record;
        else if (d.url == url + QStringLiteral("-Slow"))
            slow = d.record;
    }
    QVERIFY(!command.isEmpty() && !slow.isEmpty());
    QVERIFY(command.value("duration").toString().toInt() > 1000);
    for (const char *key : {"actionName", "fncode", "fnname", "fnSlowThreshold"}) {
        command.remove(QLatin1String(key));
        slow.remove(QLatin1String(key));
    }
    QCOMPARE(slow, command);
}

// Checks what every record carries whatever the action was: user, product, project, time and
// duration. This includes OpenProject, so the project's data must be known by the time that first
// record is delivered.
void tst_DemoSession::commonAndProjectFields()
{
    const QString prjid = QStringLiteral("6F9619FF8B86D011B42D00C04FC964FF");
    const QString prjname = QStringLiteral("演示工程-教学楼");
    // The MD5 of prjid directly followed by prjname, in upper-case hex. It is computed here and
    // not written down as a constant because toLocal8Bit() encodes the Chinese name in the
    // machine's own encoding, and the digest changes with it.
    const QString projectid = QString::fromLatin1(
        QCryptographicHash::hash((prjid + prjname).toLocal8Bit(), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
    // Checks the form of the time, date and clock separated by one space, and not its value, which
    // differs with each run.
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

    for (const Delivered &d : qAsConst(m_run.records)) {
        const QJsonObject &r = d.record;
        QCOMPARE(r.value("account").toString(), QStringLiteral("demo.user"));
        QCOMPARE(r.value("userId").toString(), QStringLiteral("U-20240517"));
        QCOMPARE(r.value("clientkey").toString(), QStringLiteral("CK-7F3A-19D2"));
        QCOMPARE(r.value("dognum").toString(), QStringLiteral("D-000123"));
        QCOMPARE(r.value("hardwareid").toString(), QStringLiteral("HW-4C1D-9E2F"));
        // Compared as a QJsonValue, so DLLVer must be the number 4. The fields read with
        // toString() must be strings, since toString() gives an empty text for a number.
        QCOMPARE(r.value("DLLVer"), QJsonValue(4));
        // setCommonValue("pcode", "5") with MVYProductID=5.
        QCOMPARE(r.value("pcode").toString(), QStringLiteral("10005"));
        QCOMPARE(r.value("prjid").toString(), prjid);
        QCOMPARE(r.value("prjname").toString(), prjname);
        QCOMPARE(r.value("TypeOfProject").toString(), QStringLiteral("清单计价"));
        QCOMPARE(r.value("projectid").toString(), projectid);
        QVERIFY2(time.match(r.value("trigertime").toString()).hasMatch(), qPrintable(d.url));
        bool isNumber = false;
        // toInt() returns 0 for text that is no number, which would pass the comparison, so
        // isNumber has to hold as well. It must stand to the right of &&, after toInt() has set
        // it.
        QVERIFY(r.value("duration").toString().toInt(&isNumber) >= 0 && isNumber);
        // Only a configured fncode of 3001 to 3005 keeps the online flag.
        QCOMPARE(r.contains("IsOnline"), r.value("fncode") == QJsonValue("3001"));
    }
}

// Compares three accounts of the same run: the counts the demo prints, the records its sink
// received and the local log file.
void tst_DemoSession::summaryAndLocalLog()
{
    const int captured = summaryCount(m_run.output, QStringLiteral("actions captured"));
    const int delivered = summaryCount(m_run.output, QStringLiteral("records delivered"));
    const int dropped = summaryCount(m_run.output, QStringLiteral("records dropped as unconfigured"));
    QCOMPARE(delivered, m_run.records.size());
    QVERIFY(dropped > 0);
    // Each captured action is either delivered or dropped. With the 13 expected records and, say,
    // 6 dropped, 19 must have been captured.
    QCOMPARE(captured, delivered + dropped);
    // The unconfigured outer clicks of the two dialogs are among the dropped.
    QVERIFY(m_run.output.contains(
        QStringLiteral("not in the settings: ") + resSum + QStringLiteral("--QPushButton-工程选项\n")));

    // The local log file holds the same records, indented, one after another.
    const QString file = QStringLiteral("file://");
    int localRecords = 0;
    // In indented JSON only the outermost closing brace starts in the first column, so a line that
    // is exactly "}" ends one record; nested braces have spaces before them. The exact match needs
    // the text-mode reading in runDemo(), which removes a CR at the line's end.
    for (const QString &line : m_run.localLog.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("}"))
            ++localRecords;
    }
    QCOMPARE(localRecords, delivered);
    QVERIFY(m_run.localLog.contains(QStringLiteral("\"fnColName\": \"市场价\"")));

    const auto fileRecord = std::find_if(
        m_run.records.cbegin(), m_run.records.cend(),
        [](const Delivered &d) { return d.url.endsWith(QLatin1String("QFileDialog-Accepted")); });
    QVERIFY(fileRecord != m_run.records.cend());
    const QString state = fileRecord->record.value("fnControlState").toString();
    // Fixes the scheme and the file name of the file url and leaves the folder between them open.
    QVERIFY2(state.startsWith(file) && state.endsWith(QStringLiteral("/市场价-2024-05.csv")),
             qPrintable(state));
}

void tst_DemoSession::withoutSettingsEverythingIsDropped()
{
    QTemporaryDir dir;
    const Run run = runDemo({QStringLiteral("--settings"), dir.filePath(QStringLiteral("none.json"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.records.isEmpty());
    // Every action of the session is captured but the three records that
    // only settings listing them make.
    const int captured = summaryCount(run.output, QStringLiteral("actions captured"));
    QCOMPARE(captured, m_run.records.size() - 3
                           + summaryCount(m_run.output, QStringLiteral("records dropped as unconfigured")));
    for (const QString &suffix : {QStringLiteral("-DeadClick"), QStringLiteral("-RageClick"),
                                  QStringLiteral("-Slow")})
        QVERIFY2(!run.output.contains(suffix + QLatin1Char('\n')), qPrintable(suffix));
    QCOMPARE(summaryCount(run.output, QStringLiteral("records dropped as unconfigured")), captured);
}

namespace {

// Returns the first complete event ("ph" is "X") of that exact name, so "批量换算" does not find "批量换算
// (dispatch)". Without a match it returns an empty object.
QJsonObject findEvent(const QJsonArray &events, const QString &name)
{
    for (const QJsonValue &event : events) {
        if (event[QLatin1String("ph")] == QLatin1String("X") && event[QLatin1String("name")] == name)
            return event.toObject();
    }
    return QJsonObject();
}

// Whether inner lies within outer on the same track, to the millisecond of
// the library's times (an action of no length is written 1 us long).
bool within(const QJsonObject &inner, const QJsonObject &outer)
{
    const double begin = inner.value("ts").toDouble();
    const double end = begin + inner.value("dur").toDouble();
    // The tid must agree, since overlapping times on different tracks show no nesting. The added 1
    // allows for the least length: an outer event from 5000 to 8000 still holds an inner one that
    // starts at 8000 with a dur of 1 and so ends at 8001.
    return inner.value("tid") == outer.value("tid") && begin >= outer.value("ts").toDouble()
        && end <= outer.value("ts").toDouble() + outer.value("dur").toDouble() + 1;
}

} // namespace

// Matches trace and records in both directions: each delivered action in the trace needs a record,
// and each record needs an action.
void tst_DemoSession::traceHoldsEveryAction()
{
    // A finished trace is one complete JSON array.
    QJsonParseError error;
    // Viewers of this trace format accept an array without its closing bracket; this parser does
    // not, so it shows whether the demo finished the file.
    const QJsonArray events = QJsonDocument::fromJson(m_run.trace, &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));

    // Action events carry only a track number. The names stand in metadata events ("ph" is "M"),
    // collected first so that the loop below can check each action's track by name.
    QMap<QString, int> trackIds;
    for (const QJsonValue &event : events) {
        if (event["ph"] == QLatin1String("M") && event["name"] == QLatin1String("thread_name"))
            trackIds.insert(event["args"]["name"].toString(), event["tid"].toInt());
    }
    QVERIFY(trackIds.contains(QStringLiteral("user actions")));
    QVERIFY(trackIds.contains(QStringLiteral("named actions")));

    // Every captured action once, with the record the sink received when it
    // was delivered; the rest dropped, without one.
    int actions = 0;
    // A copy from which each matched record is removed. A url delivered twice thus needs two
    // events, and whatever remains was never traced.
    QList<Delivered> unmatched = m_run.records;
    for (const QJsonValue &value : events) {
        const QJsonObject event = value.toObject();
        // Passes over metadata and the dispatch spans. A span stands beside the command's own
        // event, so counting it would count that command twice.
        if (event.value("ph") != QLatin1String("X") || event.value("name").toString().endsWith(" (dispatch)"))
            continue;
        ++actions;
        const QJsonObject args = event.value("args").toObject();
        const QString url = args.value("url").toString();
        // The name is what follows the last "-" or "|", whichever comes later: "A|B-C-OK" gives
        // "OK". In "OpenProject" both searches return -1, so mid(0) gives the whole url.
        QCOMPARE(event.value("name").toString(), url.mid(qMax(url.lastIndexOf('-'), url.lastIndexOf('|')) + 1));
        QCOMPARE(event.value("tid").toInt(), trackIds.value(url == QLatin1String("OpenProject")
                                                                ? QStringLiteral("named actions")
                                                                : QStringLiteral("user actions")));
        QVERIFY(event.value("dur").toDouble() > 0);
        if (args.value("delivery") == QLatin1String("delivered")) {
            const auto found = std::find_if(unmatched.begin(), unmatched.end(),
                                            [&](const Delivered &d) { return d.url == url; });
            QVERIFY2(found != unmatched.end(), qPrintable(url));
            // Compares the whole objects, so even trigertime and duration must agree with what the
            // sink received.
            QCOMPARE(args.value("record").toObject(), found->record);
            unmatched.erase(found);
        } else {
            QCOMPARE(args.value("delivery").toString(), QStringLiteral("dropped as unconfigured"));
            QVERIFY(!args.contains("record"));
        }
    }
    QVERIFY(unmatched.isEmpty());
    QCOMPARE(actions, summaryCount(m_run.output, QStringLiteral("actions captured")));

    const QJsonObject combo = findEvent(events, QStringLiteral("计价方式"));
    QCOMPARE(combo.value("args")["trigger"].toString(), QStringLiteral("KeyTrigger"));
    const QJsonObject open = findEvent(events, QStringLiteral("OpenProject"));
    QCOMPARE(open.value("args")["trigger"].toString(), QStringLiteral("startAction/finishAction"));
}

// Checks nesting by time alone. findEvent() returns the first event of a name, so an earlier
// action in the session that shares one of these names would be compared instead.
void tst_DemoSession::traceNestsTheBatchConversion()
{
    const QJsonArray events = QJsonDocument::fromJson(m_run.trace).array();
    // The command's own record ends when its dialog is shown; the span of its
    // dispatch holds the dialog's actions, and the OK click its acceptance.
    const QJsonObject span = findEvent(events, QStringLiteral("批量换算 (dispatch)"));
    const QJsonObject command = findEvent(events, QStringLiteral("批量换算"));
    const QJsonObject check = findEvent(events, QStringLiteral("替换人材机"));
    const QJsonObject ok = findEvent(events, QStringLiteral("确定"));
    const QJsonObject accepted = findEvent(events, QStringLiteral("accepted"));
    // Needed before within(): two empty objects have equal tids and times of 0, so within() would
    // hold for events that are not there.
    for (const QJsonObject &event : {span, command, check, ok, accepted})
        QVERIFY(!event.isEmpty());
    QVERIFY(within(command, span));
    QVERIFY(within(check, span));
    QVERIFY(within(ok, span));
    QVERIFY(within(accepted, ok));
    // Tells the two command events apart: the click lies in the dispatch span, but not in the
    // command's own time.
    QVERIFY(!within(check, command));
    // The dialog's OK does the conversion: 120 ms at least.
    QVERIFY(ok.value("dur").toDouble() >= 120000);
}

// The directory "missing" is not created, and QFile creates no directories, so opening the file
// fails without any change of permissions.
void tst_DemoSession::traceFileThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/trace.json"));
    const Run run = runDemo({QStringLiteral("--trace"), path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.output.contains(QStringLiteral("userlog-demo: no trace: cannot write ") + path),
             qPrintable(run.output));
}

// Supplies a main() with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_DemoSession)
#include "tst_demo_session.moc"
