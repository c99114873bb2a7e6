// What the library prints for a host developer: one line about a settings
// file it can deliver nothing with, error lines that a production rule
// hiding debug output keeps, and nothing at all while the service is off.

#include "HelperTestSession.h"
#include "TRVUserActionLog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every message of the library's categories, with its type, while it lives.
class LibraryMessages
{
public:
    explicit LibraryMessages(const QString &rules)
    {
        QLoggingCategory::setFilterRules(rules);
        current() = this;
        m_previous = qInstallMessageHandler(&LibraryMessages::handle);
    }
    ~LibraryMessages()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    LibraryMessages(const LibraryMessages &) = delete;
    LibraryMessages &operator=(const LibraryMessages &) = delete;

    QStringList lines;
    QList<QtMsgType> types;
    QStringList categories;

private:
    static LibraryMessages *&current()
    {
        static LibraryMessages *messages = nullptr;
        return messages;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LibraryMessages *messages = current();
        if (messages && context.category && qstrncmp(context.category, "userlog.", 8) == 0) {
            messages->lines.append(text);
            messages->types.append(type);
            messages->categories.append(QString::fromLatin1(context.category));
        }
    }
    QtMessageHandler m_previous = nullptr;
};

const QString kButtonUrl = QStringLiteral("--QPushButton-OK");

} // namespace

class tst_ServiceOutput : public QObject
{
    Q_OBJECT

private slots:
    void settingsProblemIsOneLine_data();
    void settingsProblemIsOneLine();
    void errorLinesSurviveDebugOff();
    void disabledServiceCapturesAndPrintsNothing();
};

void tst_ServiceOutput::settingsProblemIsOneLine_data()
{
    QTest::addColumn<QString>("file");       // name in the test directory, or "" for none
    QTest::addColumn<QByteArray>("content"); // null: not written; "<dir>": a directory
    QTest::addColumn<QString>("expected");   // text after "settings file <path>: ", "" for no line

    const QString nothing = QStringLiteral("the library delivers no record with this file");
    QTest::newRow("missing") << "absent.json" << QByteArray() << QStringLiteral("no such file: ") + nothing;
    QTest::newRow("no path") << "" << QByteArray() << QStringLiteral("no settings file given: ") + nothing;
    QTest::newRow("unreadable (a directory)")
        << "folder.json" << QByteArray("<dir>") << QStringLiteral("cannot be opened for reading: ") + nothing;
    // Where the parser stops, as line:column, and Qt's own words for why.
    const QByteArray broken("{\n  \"a\": \"fncode=1\",\n  oops\n}\n");
    QJsonParseError why;
    QJsonDocument::fromJson(broken, &why);
    QTest::newRow("not JSON")
        << "broken.json" << broken
        << QStringLiteral("3:4: not valid JSON (%1): the library reads it as empty settings; ")
                   .arg(why.errorString()) + nothing;
    QTest::newRow("an array")
        << "array.json" << QByteArray("[\"fncode=1\"]")
        << QStringLiteral("the top level is an array, not an object: the library reads it as "
                          "empty settings; ") + nothing;
    QTest::newRow("no text")
        << "empty.json" << QByteArray("{\"%--QPushButton-OK\": \"\", \"x\": 3.5e0}")
        << QString();
    QTest::newRow("nothing configured")
        << "none.json" << QByteArray("{\"%--QPushButton-OK\": \"\"}")
        << QStringLiteral("no entry has configuration text: ") + nothing;
    QTest::newRow("good") << "good.json" << QByteArray("{\"%--QPushButton-OK\": \"fncode=1\"}")
                          << QString();
}

void tst_ServiceOutput::settingsProblemIsOneLine()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = file.isEmpty() ? QString() : dir.filePath(file);
    if (content == "<dir>") {
        QVERIFY(QDir(dir.path()).mkdir(file));
    } else if (!content.isNull()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // The library's error category alone on, at its default level, as a host
    // that switched nothing on sees it.
    LibraryMessages messages(QStringLiteral("userlog.trace=false\nuserlog.delivery=false"));
    {
        TRVUserActionLog service(nullptr);
        service.init(path);
    }
    if (expected.isEmpty()) {
        QCOMPARE(messages.lines, QStringList());
        return;
    }
    const QString shown = path.isEmpty() ? QStringLiteral("\"\"") : path;
    QCOMPARE(messages.lines,
             QStringList{QStringLiteral("TRVUserLogError:settings file %1: %2").arg(shown, expected)});
    QCOMPARE(messages.categories, QStringList{QStringLiteral("userlog.error")});
}

// The usual production rule hides debug output: the library's errors are
// warnings and stay; its trace and delivery lines are debug and go.
void tst_ServiceOutput::errorLinesSurviveDebugOff()
{
    HelperTestSession session({kButtonUrl});
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("OK"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    {
        LibraryMessages messages(QStringLiteral("*.debug=false"));
        QTest::mouseClick(button, Qt::LeftButton);
        session.service()->init(QString());   // a second init: an error line
        QCOMPARE(session.urls(), QStringList{kButtonUrl});
        QCOMPARE(messages.lines,
                 QStringList{QStringLiteral("TRVUserLogError:init called again; the service is "
                                            "already initialised, call ignored")});
        QCOMPARE(messages.types, QList<QtMsgType>{QtWarningMsg});
    }
    {
        // The same click with every category on: trace and delivery lines,
        // all of them debug messages.
        LibraryMessages messages(QStringLiteral("userlog.*=true"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(messages.categories.contains(QStringLiteral("userlog.trace")));
        QVERIFY(messages.lines.contains(QStringLiteral("Userlog: url:%1 data:{\"fnTrigger\":\"MouseTrigger\"}")
                                            .arg(kButtonUrl)));
        QVERIFY(!messages.types.contains(QtWarningMsg));
    }
}

// Off means off: while disabled no input is taken and no line is printed;
// switched on again, capture starts from the next input.
void tst_ServiceOutput::disabledServiceCapturesAndPrintsNothing()
{
    HelperTestSession session({kButtonUrl});
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("OK"), &window);
    auto *other = new QPushButton(QStringLiteral("Other"), &window);
    other->move(0, 40);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    LibraryMessages messages(QStringLiteral("userlog.*=true"));
    session.service()->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(other, Qt::LeftButton);
    // The release on the button while off is no trigger once capture is on
    // again: a click from code after switching on records nothing.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    session.service()->setEnabled(true);
    button->click();
    QCOMPARE(messages.lines, QStringList());
    QCOMPARE(session.emittedUrls(), QStringList());
    QCOMPARE(session.urls(), QStringList());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(session.urls(), QStringList{kButtonUrl});
    QCOMPARE(session.emittedUrls(), QStringList{kButtonUrl});
    QVERIFY(!messages.lines.isEmpty());
}

int main(int argc, char **argv)
{
    // The cases set the rules a host would; the suite's environment turns
    // every category on, which would take precedence over them.
    qunsetenv("QT_LOGGING_RULES");
    QApplication app(argc, argv);
    tst_ServiceOutput test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_service_output.moc"
