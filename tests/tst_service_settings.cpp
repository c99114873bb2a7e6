/*
 * Writes settings files into a temporary directory, loads them and compares the text that
 * configValue returns for a key or URL. PMXUserActionLogService is used for how a file's content
 * is read and what a failed load leaves behind, TRVUserActionLog for the lookup with its fallback
 * forms. A missing file empties the settings, while one that exists but cannot be opened leaves
 * the earlier ones in force. No sink is passed, as no action is recorded.
 */
#include "PMXUserActionLogService.h"
#include "TRVUserActionLog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#endif

namespace {

// Makes an existing file unreadable for this process while it lives: no
// permissions on Unix; on Windows, where permission bits only make a file
// read-only, a handle held open that shares nothing (other opens then fail
// with a sharing violation, as when another program holds the file).
class UnreadableFile
{
public:
    // A failure here only prints a warning, so the user of this class has to check for itself that
    // the file really cannot be opened.
    explicit UnreadableFile(const QString &path)
    {
#if defined(Q_OS_WIN)
        // The third argument, 0, is the share mode that makes later opens fail. The temporary
        // string lives until the call returns, so the pointer from utf16() stays valid for it.
        m_handle = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                               GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE)
            qWarning("cannot hold %s open: error %lu", qPrintable(path), GetLastError());
#else
        if (!QFile::setPermissions(path, QFileDevice::Permissions()))
            qWarning("cannot take the permissions of %s", qPrintable(path));
#endif
    }
    // On Windows the handle must be gone before the temporary directory can delete the file. On
    // Unix nothing needs restoring, because deleting a file depends on the permissions of its
    // directory.
    ~UnreadableFile()
    {
#if defined(Q_OS_WIN)
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
#endif
    }
    // A copy would hold the same Windows handle and close it a second time.
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

private:
#if defined(Q_OS_WIN)
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#endif
};

// Returns true only if every byte was accepted. The QFile closes on return, so the content is
// flushed before the caller loads the path.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

} // namespace

// The settings file and the lookup of an action's configuration text.
class ServiceSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsFileContent_data();
    void loadsFileContent();
    void missingFileGivesEmptySettings();
    void unopenableFileKeepsPreviousSettings();
    void unreadableFileKeepsPreviousSettings();
    void largeFileIsReadOnce();
    void lookupForms_data();
    void lookupForms();

private:
    // Shared by all tests and rows of the run. Tests therefore use different file names or
    // overwrite the file completely before loading it.
    QTemporaryDir m_dir;
};

// An empty expected text covers several cases that configValue does not tell apart: an absent key,
// an empty value, a null, array or object value, and content without a usable top-level object.
// Numbers come back as text, 3001 as "3001" and 1.5 as "1.5".
void ServiceSettingsTest::loadsFileContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray plain = json({{QStringLiteral("A"), QStringLiteral("x=1")}});
    QTest::newRow("string value") << plain << "A" << "x=1";
    QTest::newRow("absent key") << plain << "B" << "";
    QTest::newRow("keys are case-sensitive") << plain << "a" << "";
    QTest::newRow("integer value") << json({{QStringLiteral("A"), 3001}}) << "A" << "3001";
    QTest::newRow("fraction value") << json({{QStringLiteral("A"), 1.5}}) << "A" << "1.5";
    QTest::newRow("array value") << QByteArray(R"({"A":[1,2]})") << "A" << "";
    QTest::newRow("object value") << QByteArray(R"({"A":{"x":"1"}})") << "A" << "";
    QTest::newRow("empty value") << QByteArray(R"({"A":""})") << "A" << "";
    QTest::newRow("null value") << QByteArray(R"({"A":null})") << "A" << "";
    QTest::newRow("non-ASCII key")
        << QByteArray(u8R"({"Job|M-TRVBatchReplaceForm-PMXButton-替换":"k=值"})")
        << QString::fromUtf8(u8"Job|M-TRVBatchReplaceForm-PMXButton-替换")
        << QString::fromUtf8(u8"k=值");
    // The three bytes are the UTF-8 byte-order mark; they must be skipped, or the object behind
    // them would not be parsed.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + plain << "A" << "x=1";
    // A broken byte only spoils the value it sits in.
    QTest::newRow("invalid UTF-8 elsewhere")
        << QByteArray("{\"B\":\"\xFF\xFE\",\"A\":\"x=1\"}") << "A" << "x=1";
    QTest::newRow("empty file") << QByteArray() << "A" << "";
    QTest::newRow("not JSON") << QByteArray("A=x=1") << "A" << "";
    // Only the closing brace is missing, yet the complete pair before it is not used: a syntax
    // error discards the whole content.
    QTest::newRow("truncated JSON") << QByteArray(R"({"A":"x=1")") << "A" << "";
    // The object inside the array is not searched; only a top-level object supplies settings.
    QTest::newRow("top level array") << QByteArray(R"([{"A":"x=1"}])") << "A" << "";
    QTest::newRow("top level string") << QByteArray(R"("A")") << "A" << "";
}

void ServiceSettingsTest::loadsFileContent()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath(QStringLiteral("settings.json"));
    QVERIFY(writeFile(path, content));
    PMXUserActionLogService store(nullptr);
    store.loadSettings(path);
    QCOMPARE(store.configValue(key), expected);
}

void ServiceSettingsTest::missingFileGivesEmptySettings()
{
    const QString path = m_dir.filePath(QStringLiteral("present.json"));
    QVERIFY(writeFile(path, json({{QStringLiteral("A"), QStringLiteral("x=1")}})));
    PMXUserActionLogService store(nullptr);
    store.loadSettings(path);
    // Proves that the first load worked, so the empty results below show that the settings were
    // cleared and not that they were never there.
    QCOMPARE(store.configValue(QStringLiteral("A")), QStringLiteral("x=1"));

    store.loadSettings(m_dir.filePath(QStringLiteral("absent.json")));
    QCOMPARE(store.configValue(QStringLiteral("A")), QString());
    // An empty path counts as a missing file. The settings are already empty at this point, so
    // this shows only that they stay so.
    store.loadSettings(QString());
    QCOMPARE(store.configValue(QStringLiteral("A")), QString());
}

void ServiceSettingsTest::unopenableFileKeepsPreviousSettings()
{
    const QString path = m_dir.filePath(QStringLiteral("good.json"));
    QVERIFY(writeFile(path, json({{QStringLiteral("A"), QStringLiteral("x=1")}})));
    PMXUserActionLogService store(nullptr);
    store.loadSettings(path);

    // A directory exists but cannot be opened as a file.
    const QString directory = m_dir.filePath(QStringLiteral("settings.d"));
    // mkpath also succeeds if the directory already exists.
    QVERIFY(QDir().mkpath(directory));
    store.loadSettings(directory);
    QCOMPARE(store.configValue(QStringLiteral("A")), QStringLiteral("x=1"));
}

void ServiceSettingsTest::unreadableFileKeepsPreviousSettings()
{
    const QString path = m_dir.filePath(QStringLiteral("good.json"));
    QVERIFY(writeFile(path, json({{QStringLiteral("A"), QStringLiteral("x=1")}})));
    PMXUserActionLogService store(nullptr);
    store.loadSettings(path);

    const QString locked = m_dir.filePath(QStringLiteral("locked.json"));
    QVERIFY(writeFile(locked, json({{QStringLiteral("A"), QStringLiteral("other")}})));
    // Locked only after the content was written. It needs a name: an unnamed temporary would end
    // with this statement and release the Windows handle before the load.
    const UnreadableFile unreadable(locked);
    // A privileged Unix user can read the file despite its missing permissions. The probe notices
    // this and skips the test, which would otherwise load "other" and fail.
    QFile probe(locked);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("file permissions are not enforced for this user");
    store.loadSettings(locked);
    QCOMPARE(store.configValue(QStringLiteral("A")), QStringLiteral("x=1"));
}

void ServiceSettingsTest::largeFileIsReadOnce()
{
    // About 8 MB of configured locations.
    QJsonObject object;
    const QString filler(100, QLatin1Char('f'));
    const int count = 60000;
    for (int i = 0; i < count; ++i) {
        object.insert(QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-Form%1-PMXButton-%2")
                          .arg(i).arg(filler),
                      QStringLiteral("index=%1;pad=%2").arg(i).arg(filler));
    }
    // The percent sign stands for any frame path. This single general entry shows that the
    // fallback also works among 60000 exact ones.
    object.insert(QStringLiteral("%-Form7-PMXButton-ok"), QStringLiteral("general=1"));
    const QString path = m_dir.filePath(QStringLiteral("large.json"));
    const QByteArray bytes = json(object);
    // Keeps the test meaningful: if the filler or the count is reduced too far, it fails here and
    // does not quietly turn into a small-file test.
    QVERIFY(bytes.size() > 4 * 1024 * 1024);
    QVERIFY(writeFile(path, bytes));

    TRVUserActionLog service(nullptr);
    service.loadSettings(path);
    // The settings live in memory from now on.
    QVERIFY(QFile::remove(path));

    // Must build the same text as the insert loop above, or the lookups would miss.
    const auto key = [&filler](int i) {
        return QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-Form%1-PMXButton-%2")
            .arg(i).arg(filler);
    };
    QCOMPARE(service.configValue(key(0)), QStringLiteral("index=0;pad=%1").arg(filler));
    // The loop ran from 0 to count - 1, so this is the last entry, while key(count) below was
    // never inserted and has to give an empty text.
    QCOMPARE(service.configValue(key(count - 1)),
             QStringLiteral("index=%1;pad=%2").arg(count - 1).arg(filler));
    // There is no exact entry for this URL. Replacing "Job|X|Y", the part before the first dash,
    // with "%" gives the general key inserted above.
    QCOMPARE(service.configValue(QStringLiteral("Job|X|Y-Form7-PMXButton-ok")),
             QStringLiteral("general=1"));
    QCOMPARE(service.configValue(key(count)), QString());
}

// A URL without a dash is tried as it stands, then without its second-to-last frame, first with a
// closing bar and then without: "A|B|X|D" leads to "A|B|D|" and "A|B|D". A URL with a dash is
// tried exactly and then with "%" in place of its frame path.
void ServiceSettingsTest::lookupForms_data()
{
    QTest::addColumn<QJsonObject>("settings");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");

    const QString frame = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
    const QString button =
        QString::fromUtf8(u8"Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-确定");
    const QString general = QString::fromUtf8(u8"%-TRVBatchReplaceForm-PMXButton-确定");
    const auto s = [](const QString &text) { return QJsonValue(text); };

    QTest::newRow("frame path exact")
        << QJsonObject{{frame, s("e=1")}, {"Job|BQGroupFrame|Master|", s("a=1")}} << frame << "e=1";
    QTest::newRow("frame path, candidate with bar")
        << QJsonObject{{"Job|BQGroupFrame|Master|", s("a=1")}} << frame << "a=1";
    QTest::newRow("frame path, candidate without bar")
        << QJsonObject{{"Job|BQGroupFrame|Master", s("b=1")}} << frame << "b=1";
    QTest::newRow("candidate with bar comes first")
        << QJsonObject{{"Job|BQGroupFrame|Master|", s("a=1")}, {"Job|BQGroupFrame|Master", s("b=1")}}
        << frame << "a=1";
    // Present with empty text still wins the candidate search, so the action is dropped.
    QTest::newRow("empty candidate with bar hides the other")
        << QJsonObject{{"Job|BQGroupFrame|Master|", s("")}, {"Job|BQGroupFrame|Master", s("b=1")}}
        << frame << "";
    // The candidate is "A|B|D|", so an entry that differs in the dropped frame itself, C instead
    // of X, is not found.
    QTest::newRow("only the second-to-last frame is dropped")
        << QJsonObject{{"A|B|C|D|", s("x=1")}} << "A|B|X|D" << "";
    QTest::newRow("A|B|X|D finds A|B|D|") << QJsonObject{{"A|B|D|", s("x=1")}} << "A|B|X|D" << "x=1";
    QTest::newRow("A|B|X|D finds A|B|D") << QJsonObject{{"A|B|D", s("x=1")}} << "A|B|X|D" << "x=1";
    QTest::newRow("two frames") << QJsonObject{{"B|", s("x=1")}} << "A|B" << "x=1";
    // With no frame to drop, the name itself with a closing bar is the candidate.
    QTest::newRow("action name with bar") << QJsonObject{{"OpenProject|", s("x=1")}} << "OpenProject"
                                          << "x=1";
    QTest::newRow("action name absent") << QJsonObject{{"SaveProject", s("x=1")}} << "OpenProject"
                                        << "";
    QTest::newRow("number value through a candidate")
        << QJsonObject{{"OpenProject|", 3001}} << "OpenProject" << "3001";
    QTest::newRow("location exact beats general")
        << QJsonObject{{button, s("exact=1")}, {general, s("general=1")}} << button << "exact=1";
    QTest::newRow("location general form") << QJsonObject{{general, s("general=1")}} << button
                                           << "general=1";
    // An empty exact value lets the search go on to the general form. This differs from the frame
    // candidates above, where an entry with empty text ends it.
    QTest::newRow("location with empty exact value falls back")
        << QJsonObject{{button, s("")}, {general, s("general=1")}} << button << "general=1";
    QTest::newRow("location never tries frame candidates")
        << QJsonObject{{"Job|BQGroupFrame|Master|", s("a=1")}} << frame + "-X-Y" << "";
    // The cut is at the first dash, so bars behind it stay: "A|B-C|D-E" becomes "%-C|D-E".
    QTest::newRow("only the frame path is generalised")
        << QJsonObject{{"%-C|D-E", s("x=1")}} << "A|B-C|D-E" << "x=1";
    // The dash is the first character, so the replaced frame path is empty and "%" is simply put
    // in front.
    QTest::newRow("empty frame path") << QJsonObject{{"%-X-Y", s("x=1")}} << "-X-Y" << "x=1";
    QTest::newRow("empty settings") << QJsonObject() << button << "";
    QTest::newRow("empty url") << QJsonObject{{"A", s("x=1")}} << "" << "";
}

void ServiceSettingsTest::lookupForms()
{
    QFETCH(QJsonObject, settings);
    QFETCH(QString, url);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath(QStringLiteral("lookup.json"));
    QVERIFY(writeFile(path, json(settings)));
    TRVUserActionLog service(nullptr);
    service.loadSettings(path);
    // QString compares a null and an empty string as equal, so a row expecting "" accepts either.
    QCOMPARE(service.configValue(url), expected);
}

// Provides main() without a GUI application. The moc output is included below it because the test
// class with Q_OBJECT lives in this source file.
QTEST_GUILESS_MAIN(ServiceSettingsTest)
#include "tst_service_settings.moc"
