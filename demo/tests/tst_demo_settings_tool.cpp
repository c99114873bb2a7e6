// userlog-settings on good and bad settings files.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Tests the tool from outside, by its exit code and printed text. Each row of tool_data() gets a
// process and a temporary directory of its own, so no row sees another's file.
class tst_DemoSettingsTool : public QObject
{
    Q_OBJECT

private slots:
    void exampleSettingsAreClean();
    void tool_data();
    void tool();
};

namespace {

struct Result
{
    // Stays apart from the tool's own codes 0, 1 and 2; a crash gives -1.
    int exitCode = -1;
    QString output;
};

// Starts the tool in workingDirectory, so that a test can pass a bare file name and expect
// messages that begin with "settings.json:", wherever the temporary directory lies.
Result runTool(const QString &workingDirectory, const QStringList &arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(workingDirectory);
    // The usage text goes to stderr and the lookup's answers to stdout; merged, both can be
    // searched in output.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(USERLOG_SETTINGS_TOOL_PATH), arguments);
    tool.waitForFinished(60000);
    Result result;
    result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    result.output = QString::fromUtf8(tool.readAll());
    return result;
}

// Marks a row whose settings path is a directory instead of a file.
const QByteArray directory = QByteArrayLiteral("<directory>");

} // namespace

// An exit code of 0 is not enough here, because a file with warnings gives 0 too; the text has to
// show that there were none.
void tst_DemoSettingsTool::exampleSettingsAreClean()
{
    const Result result = runTool(QDir::currentPath(),
                                  {QStringLiteral("check"), QStringLiteral(USERLOG_EXAMPLE_SETTINGS)});
    QCOMPARE(result.exitCode, 0);
    // The comma and space before the 0 keep "10 warnings" from matching.
    QVERIFY2(result.output.contains(QStringLiteral(", 0 warnings")), qPrintable(result.output));
    QVERIFY(!result.output.contains(QStringLiteral("warning:")));
}

void tst_DemoSettingsTool::tool_data()
{
    QTest::addColumn<QStringList>("arguments");  // settings.json is the file
    QTest::addColumn<QByteArray>("content");     // null: no file at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("unexpected");

    const QStringList check{QStringLiteral("check")};
    auto lookup = [](const char *url) { return QStringList{QStringLiteral("lookup"), QString::fromUtf8(url)}; };

    // check: files that cannot serve.
    QTest::newRow("check missing file") << check << QByteArray() << 1
        << QStringList{"settings.json: error: no such file"} << QStringList{};
    QTest::newRow("check directory") << check << directory << 1
        << QStringList{"settings.json: error: cannot be opened for reading"} << QStringList{};
    QTest::newRow("check invalid JSON at its line and column")
        << check << QByteArray("{\n  \"a\": \"x=1\",\n  \"b\" 2\n}") << 1
        << QStringList{"settings.json:3:", "error: not valid JSON (missing name separator)"}
        << QStringList{};
    QTest::newRow("check top-level array") << check << QByteArray("[\"x=1\"]") << 1
        << QStringList{"error: the top level is an array, not an object"} << QStringList{};
    QTest::newRow("check empty object") << check << QByteArray("{}") << 1
        << QStringList{"error: no entry has configuration text"} << QStringList{};
    QTest::newRow("check only empty texts")
        << check << QByteArray("{\n\"a\": \"\",\n\"b\": [1]\n}") << 1
        << QStringList{"settings.json:2: warning: \"a\": empty configuration text",
                       "settings.json:3: warning: \"b\": the value is an array, not a string: "
                       "the library reads it as empty text",
                       "error: no entry has configuration text"}
        << QStringList{};

    // check: files that serve, with what the library ignores, line by line.
    QTest::newRow("check values that are not strings")
        << check << QByteArray("{\n\"n\": 3001,\n\"t\": true,\n\"o\": {\"x\": 1},\n\"ok\": \"x=1\"\n}") << 0
        << QStringList{"settings.json:2: warning: \"n\": the value is a number, not a string: the library reads it as \"3001\"",
                       "settings.json:3: warning: \"t\": the value is a boolean, not a string: the library reads it as \"true\"",
                       "settings.json:4: warning: \"o\": the value is an object, not a string: the library reads it as empty text",
                       "4 entries, 3 with configuration text"}
        << QStringList{"\"ok\":"};
    QTest::newRow("check parts")
        << check << QByteArray("{\n\"a\": \"x=1;bare;y=2=3;fn code=3001;=v;\"\n}") << 0
        << QStringList{"settings.json:2: warning: \"a\": part \"bare\" has no \"=\" and is ignored",
                       "settings.json:2: warning: \"a\": part \"y=2=3\" has more than one \"=\" and is ignored",
                       "settings.json:2: warning: \"a\": field name \"fn code\" holds spaces; the record gets \"fncode\"",
                       "settings.json:2: warning: \"a\": part \"=v\" has an empty field name"}
        << QStringList{"part \"\"", "x=1\" has"};
    QTest::newRow("check text without pairs")
        << check << QByteArray("{\"a\": \";;\"}") << 0
        << QStringList{"warning: \"a\": no key=value pair: records are delivered"} << QStringList{};
    QTest::newRow("check duplicate key")
        << check << QByteArray("{\n\"a\": \"x=1\",\n\"b\": \"y=1\",\n\"a\": \"x=2\"\n}") << 0
        << QStringList{"settings.json:2: warning: \"a\": appears again on line 4; only the last one counts",
                       "2 entries"}
        << QStringList{};
    QTest::newRow("check byte-order mark is fine")
        << check << QByteArray("\xEF\xBB\xBF{\"a\": \"x=1\"}") << 0
        << QStringList{"0 warnings"} << QStringList{"error"};
    QTest::newRow("check byte-order mark keeps the lines")
        << check << QByteArray("\xEF\xBB\xBF{\n\"a\": \"bare\"\n}") << 0
        << QStringList{"settings.json:2: warning: \"a\": part \"bare\" has no \"=\""}
        << QStringList{"settings.json:0:"};
    QTest::newRow("check invalid UTF-8 in a key")
        << check << QByteArray("{\n\"a\": \"x=1\",\n\"b\xFF\": \"y=1\"\n}") << 0
        << QStringList{"settings.json:3: warning: bytes that are not UTF-8"} << QStringList{};

    // lookup: the three forms and what answers first.
    const QByteArray forms(
        "{\n"
        "\"Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-确定\": \"fn code=3001;x=a=b\",\n"
        "\"%-TRVBatchReplaceForm-PMXButton-确定\": \"fncode=1\",\n"
        "\"%-Other-PMXButton-替换\": \"kind=percent\",\n"
        "\"A|B|D|\": \"kind=bar\",\n"
        "\"A|B|E\": \"kind=nobar\",\n"
        "\"Empty-X\": \"\",\n"
        "\"%-X\": \"kind=fallback\",\n"
        "\"Num\": 42\n"
        "}\n");
    QTest::newRow("lookup exact wins over %")
        << lookup("Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-确定") << forms << 0
        << QStringList{"answer:   \"Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-确定\" (exact), line 2",
                       "fields:   fncode = \"3001\""}
        << QStringList{"x = ", "fncode = \"1\""};
    QTest::newRow("lookup % form") << lookup("Job|X|Y|Master-Other-PMXButton-替换") << forms << 0
        << QStringList{"answer:   \"%-Other-PMXButton-替换\" (\"%\" form", "line 4",
                       "fields:   kind = \"percent\""}
        << QStringList{};
    QTest::newRow("lookup frame path with trailing bar") << lookup("A|B|X|D") << forms << 0
        << QStringList{"answer:   \"A|B|D|\" (frame-path form with a trailing \"|\"), line 5"} << QStringList{};
    QTest::newRow("lookup frame path without bar") << lookup("A|B|X|E") << forms << 0
        << QStringList{"answer:   \"A|B|E\" (frame-path form), line 6", "kind = \"nobar\""} << QStringList{};
    QTest::newRow("lookup empty exact text falls back to %") << lookup("Empty-X") << forms << 0
        << QStringList{"answer:   \"%-X\"", "kind = \"fallback\""} << QStringList{};
    QTest::newRow("lookup number text adds no fields") << lookup("Num") << forms << 0
        << QStringList{"answer:   \"Num\" (exact)", "config:   42", "fields:   none"} << QStringList{};
    QTest::newRow("lookup unanswered") << lookup("Job|A|B|Master-Nowhere-QPushButton-OK") << forms << 1
        << QStringList{"answer:   none"} << QStringList{};
    // Written whole on every platform, also where the console's code page
    // (936 on a Chinese Windows) holds neither Hangul nor this CJK extension.
    QTest::newRow("lookup output keeps every character")
        << lookup(u8"Job|工程|Master-한글\U0002000B-QPushButton-确定") << QByteArray("{}") << 1
        << QStringList{QString::fromUtf8(u8"url:      Job|工程|Master-한글\U0002000B-QPushButton-确定"),
                       "answer:   none"}
        << QStringList{};
    QTest::newRow("lookup missing file") << lookup("X") << QByteArray() << 2
        << QStringList{"cannot read"} << QStringList{};

    // The three kinds of record that tell where users get stuck.
    const QByteArray stuck(
        "{\n"
        "\"%--QPushButton-导出-DeadClick\": \"fncode=1\",\n"
        "\"%--QListWidget-Selected-RageClick\": \"fncode=2;fnSlowThreshold=5\",\n"
        "\"%--QPushButton-计算-Slow\": \"fncode=3;fnSlowThreshold=2500\",\n"
        "\"%--QPushButton-导入-Slow\": \"fncode=4;fnSlowThreshold=soon\",\n"
        "\"%--QPushButton-导出-DeadClick-Slow\": \"fncode=5\"\n"
        "}\n");
    QTest::newRow("check the entries of stuck users") << check << stuck << 0
        << QStringList{"settings.json:3: warning: \"%--QListWidget-Selected-RageClick\": \"fnSlowThreshold\" sets a threshold only in a \"-Slow\" entry",
                       "settings.json:5: warning: \"%--QPushButton-导入-Slow\": \"fnSlowThreshold\" is \"soon\", not a whole number of milliseconds: the library uses 1000",
                       "settings.json:6: warning: \"%--QPushButton-导出-DeadClick-Slow\": the library makes no slow record",
                       "settings.json: records of dead clicks, rage clicks, slow commands (from 1000 ms) are on"}
        << QStringList{"settings.json:2:", "settings.json:4:"};
    QTest::newRow("lookup a dead click") << lookup("Job|A|B|Master--QPushButton-导出-DeadClick") << stuck << 0
        << QStringList{"answer:   \"%--QPushButton-导出-DeadClick\"",
                       "record:   a dead click: the left button pressed and released on the control at Job|A|B|Master--QPushButton-导出 while it is disabled"}
        << QStringList{};
    QTest::newRow("lookup a rage click") << lookup("A--QListWidget-Selected-RageClick") << stuck << 0
        << QStringList{"record:   a rage click: 3 presses or more within 1000 ms on the control at A--QListWidget-Selected, once per burst"}
        << QStringList{};
    QTest::newRow("lookup a slow command") << lookup("X--QPushButton-计算-Slow") << stuck << 0
        << QStringList{"record:   a slow command: X--QPushButton-计算 when its duration passes 2500 ms",
                       "fnSlowThreshold = \"2500\""}
        << QStringList{};
    QTest::newRow("check: no kind switched on") << check << QByteArray("{\"a\": \"x=1\"}") << 0
        << QStringList{"0 warnings"} << QStringList{"records of"};

    QTest::newRow("usage") << QStringList{QStringLiteral("frobnicate")} << QByteArray("{}") << 2
        << QStringList{"usage: userlog-settings check FILE"} << QStringList{};
}

// Prepares what content asks for: the marker makes a directory, a null array leaves the path
// missing, and other content is written byte for byte.
void tst_DemoSettingsTool::tool()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, unexpected);

    QTemporaryDir dir;
    const QString file = QStringLiteral("settings.json");
    if (content == directory) {
        QVERIFY(QDir(dir.path()).mkdir(file));
    } else if (!content.isNull()) {
        // Goes out of scope at the end of this block, which closes the file and writes it out
        // before the tool starts.
        QFile settings(dir.filePath(file));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(content);
    }
    // {"lookup", url} becomes {"lookup", "settings.json", url}. The unknown command stays alone,
    // so main() answers it with the usage text.
    if (arguments.first() != QLatin1String("frobnicate"))
        arguments.insert(1, file);

    const Result result = runTool(dir.path(), arguments);
    // QVERIFY2 instead of QCOMPARE, so that a wrong exit code shows the tool's output.
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output));
    for (const QString &text : qAsConst(expected))
        QVERIFY2(result.output.contains(text), qPrintable(text + QStringLiteral("\n---\n") + result.output));
    for (const QString &text : qAsConst(unexpected))
        QVERIFY2(!result.output.contains(text), qPrintable(text + QStringLiteral("\n---\n") + result.output));
}

QTEST_GUILESS_MAIN(tst_DemoSettingsTool)
#include "tst_demo_settings_tool.moc"
