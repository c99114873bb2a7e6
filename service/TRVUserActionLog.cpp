#include "TRVUserActionLog.h"

#include "ITRVProjectDatabase.h"
#include "TRVControlManager.h"
#include "TRVUserLogLogging.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QMap>
#include <QSharedPointer>

namespace {

const QString kPcode = QStringLiteral("pcode");
const QString kFncode = QStringLiteral("fncode");
const QString kIsOnline = QStringLiteral("IsOnline");
const QString kDuration = QStringLiteral("duration");
const QString kProjectOpenTime = QStringLiteral("prjopentime");

// Product identifiers are ints the host chooses; adding the offset in 64 bits
// keeps a huge identifier from overflowing.
QString offsetCode(int productId)
{
    return QString::number(qint64(productId) + 10000);
}

// beginTime.toString("yyyy-MM-dd HH:mm:ss"), the same text made without the
// locale's general date formatting. Qt 5 formats with the system locale,
// whose digits are written as they are; years of four digits only.
QString triggerTimeText(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    static const bool plainDigits = QLocale::system().toString(0) == QLatin1String("0");
    if (!time.isValid() || !plainDigits || date.year() < 1000 || date.year() > 9999)
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char text[20];
    const auto two = [&text](int at, int value) {
        text[at] = char('0' + value / 10);
        text[at + 1] = char('0' + value % 10);
    };
    two(0, date.year() / 100);
    two(2, date.year() % 100);
    text[4] = '-';
    two(5, date.month());
    text[7] = '-';
    two(8, date.day());
    text[10] = ' ';
    two(11, clock.hour());
    text[13] = ':';
    two(14, clock.minute());
    text[16] = ':';
    two(17, clock.second());
    return QString::fromLatin1(text, 19);
}

bool isProjectEvent(const QString &url)
{
    return url == QLatin1String("NewTRVProject") || url == QLatin1String("SaveProject")
        || url == QLatin1String("OpenProject") || url == QLatin1String("CloseProject");
}

// Only the online function codes keep "IsOnline" in a record.
bool isOnlineFunctionCode(const QString &code)
{
    return code == QLatin1String("3001") || code == QLatin1String("3002")
        || code == QLatin1String("3003") || code == QLatin1String("3004")
        || code == QLatin1String("3005");
}

} // namespace

TRVUserActionLog::TRVUserActionLog(ITRVUserLogSink *logSink)
    : PMXUserActionLogService(logSink)
{
}

TRVUserActionLog::~TRVUserActionLog()
{
    // The manager's teardown removes the signal hook and the event filter, so
    // nothing can reach this object once it is gone.
    if (m_controlManager && m_controlManager->isDelivering()) {
        // Deleted by the log sink while it takes a record: the manager, its
        // helpers and data managers are still on the stack below. Capture
        // stops now; they go once control is back in the event loop.
        m_controlManager->shutDown();
        m_controlManager->deleteLater();
    } else {
        delete m_controlManager;
    }
    m_controlManager = nullptr;
    // The project database held now stays the host's to delete.
    m_projectDatabase = nullptr;
}

void TRVUserActionLog::init(const QString &settingsFile)
{
    if (m_controlManager) {
        // A second manager would install a second event filter and hook while
        // the first stays active, so every action would be logged twice.
        TRVUserLogLogging::error(QStringLiteral("init called again; the service is already "
                                                "initialised, call ignored"));
        return;
    }
    // A host that delivers nothing learns why, once: what the settings tool
    // would say first about the file.
    const QString problem = loadSettings(settingsFile);
    if (!problem.isEmpty())
        TRVUserLogLogging::error(QStringLiteral("settings file %1: %2")
                                     .arg(settingsFile.isEmpty() ? QStringLiteral("\"\"") : settingsFile,
                                          problem));
    m_controlManager = new TRVControlManager();
    m_controlManager->setUp();
    m_controlManager->setCapturing(m_enabled);
    configureFrustrationRecords();
    const bool connected = connect(
        m_controlManager, SIGNAL(sendUserActionLog(QDateTime,QDateTime,QString,QJsonObject)),
        this, SLOT(onControlLogAction(QDateTime,QDateTime,QString,QJsonObject)));
    if (!connected)
        TRVUserLogLogging::error(QStringLiteral("cannot connect the control manager to the "
                                                "service; captured actions will not be logged"));
}

void TRVUserActionLog::configureFrustrationRecords()
{
    // The settings are read once: the kinds they name stay on for the life
    // of the service, and a host that names none leaves the capture as it is.
    TRVFrustrationSettings settings;
    const QStringList keys = settingKeys();
    for (const QString &key : keys)
        settings.addEntry(key, PMXUserActionLogService::configValue(key));
    if (!settings.any())
        return;
    settings.configFor = [this](const QString &url) { return configValue(url); };
    m_controlManager->setFrustrationSettings(settings);
}

QObject *TRVUserActionLog::controlManagerObject() const
{
    return m_controlManager;
}

void TRVUserActionLog::onControlLogAction(const QDateTime &beginTime, const QDateTime &endTime,
                                          const QString &url, QJsonObject json)
{
    recordAction(beginTime, endTime, url, json);
}

// ---------------------------------------------------------------------------
// Context: user, key, common values, products, project

void TRVUserActionLog::setUserInfo(const QString &account, const QString &userId,
                                   const QString &clientKey)
{
    m_commonFields.insert(QStringLiteral("account"), account);
    m_commonFields.insert(QStringLiteral("userId"), userId);
    m_commonFields.insert(QStringLiteral("clientkey"), clientKey);
    m_commonFields.insert(kIsOnline, !account.isEmpty());
}

void TRVUserActionLog::setKeyInfo(const QString &keyNumber, const QString &hardwareId)
{
    m_commonFields.insert(QStringLiteral("dognum"), keyNumber);
    m_commonFields.insert(QStringLiteral("hardwareid"), hardwareId);
}

void TRVUserActionLog::setCommonValue(const QString &key, const QString &value)
{
    m_commonFields.insert(key, applyPcodeRule(key, value));
}

void TRVUserActionLog::setProjectDatabase(ITRVProjectDatabase *database)
{
    // Deleting the held database and then keeping it would leave a dangling
    // pointer read at the next record.
    if (database == m_projectDatabase)
        return;
    delete m_projectDatabase;
    m_projectDatabase = database;
}

void TRVUserActionLog::setProductList(const QStringList &items)
{
    QHash<QString, QString> values;
    for (const QString &item : items) {
        const int separator = item.indexOf(QLatin1Char('='));
        if (separator < 0)
            continue;
        values.insert(item.left(separator), item.mid(separator + 1));
    }
    const auto productId = [&values](const QString &key) {
        return values.value(key).toInt(nullptr, 10);
    };
    m_trvProductId = productId(QStringLiteral("TRVProductID"));
    m_mvyProductId = productId(QStringLiteral("MVYProductID"));
    m_wytProductId = productId(QStringLiteral("WYTProductID"));
    m_rkfProductId = productId(QStringLiteral("RKFProductID"));

    const QString mvy = offsetCode(m_mvyProductId) + QLatin1Char(';');
    const QString rkf = offsetCode(m_rkfProductId) + QLatin1Char(';');
    m_projectEventCodes.insert(mvy + QStringLiteral("NewTRVProject"), 4001);
    m_projectEventCodes.insert(mvy + QStringLiteral("OpenProject"), 4003);
    m_projectEventCodes.insert(mvy + QStringLiteral("CloseProject"), 4002);
    m_projectEventCodes.insert(mvy + QStringLiteral("SaveProject"), 4004);
    m_projectEventCodes.insert(rkf + QStringLiteral("NewTRVProject"), 6001);
    m_projectEventCodes.insert(rkf + QStringLiteral("OpenProject"), 6003);
    m_projectEventCodes.insert(rkf + QStringLiteral("CloseProject"), 6002);
    m_projectEventCodes.insert(rkf + QStringLiteral("SaveProject"), 6004);
}

QString TRVUserActionLog::applyPcodeRule(const QString &key, const QString &text) const
{
    if (key != kPcode)
        return text;
    // Product codes of our own products are logged in their offset form.
    const int n = text.toInt(nullptr, 10);
    if (n == m_trvProductId || n == m_mvyProductId || n == m_wytProductId
        || n == m_rkfProductId || n == 1367)
        return offsetCode(n);
    return text;
}

QJsonValue TRVUserActionLog::convertValue(const QString &key, QJsonValue value)
{
    if (key != kPcode)
        return value;
    int n = 0;
    if (value.isDouble())
        n = value.toInt();
    else if (value.isString())
        n = value.toString().toInt(nullptr, 10);
    return applyPcodeRule(kPcode, QString::number(n));
}

QJsonObject TRVUserActionLog::baseRecord()
{
    refreshProjectFields();
    m_commonFields.insert(QStringLiteral("DLLVer"), 4);
    return m_commonFields;
}

void TRVUserActionLog::refreshProjectFields()
{
    ITRVProjectDatabase *database = m_projectDatabase;
    if (!database)
        return;

    const QSharedPointer<ITRVProjectTable> option = database->table(QStringLiteral("option"));
    const QSharedPointer<ITRVProjectRecord> optionRecord =
        option ? option->recordAt(0) : QSharedPointer<ITRVProjectRecord>();
    if (optionRecord) {
        QString guid = optionRecord->fieldValue(QStringLiteral("ProjGUID")).toString();
        guid.remove(QLatin1Char('-'));
        guid.remove(QLatin1Char('{'));
        guid.remove(QLatin1Char('}'));
        m_commonFields.insert(QStringLiteral("prjid"), guid);
    } else {
        TRVUserLogLogging::error(QStringLiteral("project database has no record in table "
                                                "\"option\"; project id and type not refreshed"));
    }

    const QSharedPointer<ITRVProjectTable> info = database->table(QStringLiteral("ProjectInfo"));
    if (!info)
        TRVUserLogLogging::error(QStringLiteral("project database has no table \"ProjectInfo\"; "
                                                "project name not refreshed"));
    const QSharedPointer<ITRVProjectRecord> bidName = info
        ? info->findRecord(QStringLiteral("code"), QStringLiteral("BidName"))
        : QSharedPointer<ITRVProjectRecord>();

    const QString prjname = QStringLiteral("prjname");
    const QString typeOfProject = QStringLiteral("TypeOfProject");
    if (bidName) {
        // A bid project: its name and bid type.
        m_commonFields.insert(prjname, bidName->fieldValue(QStringLiteral("Content")).toString());
        if (const QSharedPointer<ITRVProjectTable> bidOption =
                database->table(QStringLiteral("BidOption"))) {
            if (const QSharedPointer<ITRVProjectRecord> bidRecord = bidOption->recordAt(0)) {
                const int bidType = bidRecord->fieldValue(QStringLiteral("BidType")).toInt();
                m_commonFields.insert(typeOfProject, QString::number(bidType));
            } else {
                TRVUserLogLogging::error(QStringLiteral("project table \"BidOption\" has no "
                                                        "record; project type not refreshed"));
            }
        }
    } else {
        // An estimate: its name and pricing method.
        if (const QSharedPointer<ITRVProjectRecord> nameRecord = info
                ? info->findRecord(QStringLiteral("ProjectInfoID"), 1002)
                : QSharedPointer<ITRVProjectRecord>()) {
            m_commonFields.insert(prjname,
                                  nameRecord->fieldValue(QStringLiteral("Content")).toString());
        }
        const int estiType =
            optionRecord ? optionRecord->fieldValue(QStringLiteral("EstiType")).toInt() : 0;
        if (estiType == 1)
            m_commonFields.insert(typeOfProject, QStringLiteral("清单计价"));
        else if (estiType == 2)
            m_commonFields.insert(typeOfProject, QStringLiteral("定额计价工料法"));
        else
            m_commonFields.insert(typeOfProject, QStringLiteral("定额计价仿清单法"));
    }

    const QString prjid = QStringLiteral("prjid");
    if (m_commonFields.contains(prjid)) {
        const QString source = m_commonFields.value(prjid).toString()
            + m_commonFields.value(prjname).toString();
        const QByteArray digest =
            QCryptographicHash::hash(source.toLocal8Bit(), QCryptographicHash::Md5);
        m_commonFields.insert(QStringLiteral("projectid"),
                              QString::fromLatin1(digest.toHex().toUpper()));
    }
}

// ---------------------------------------------------------------------------
// Named actions

void TRVUserActionLog::startAction(const QString &name)
{
    m_actionStarts.insert(name, QDateTime::currentDateTime());
}

void TRVUserActionLog::finishAction(const QString &name, QJsonObject data)
{
    const auto it = m_actionStarts.find(name);
    if (it == m_actionStarts.end())
        return;
    const QDateTime begin = it.value();
    // Forgotten before delivery, so a sink that starts the same action again
    // while it handles this record keeps its new start.
    m_actionStarts.erase(it);
    recordAction(begin, QDateTime::currentDateTime(), name, data);
}

// ---------------------------------------------------------------------------
// Records

void TRVUserActionLog::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Off means off: no capture and no line either, until switched on again.
    if (m_controlManager)
        m_controlManager->setCapturing(enabled);
}

void TRVUserActionLog::setRecordLevel(int level)
{
    // A level above 4 stops recording for the life of the service.
    if (level > 4)
        m_recordingPermitted = false;
}

void TRVUserActionLog::setLocalLogFile(const QString &path)
{
    m_localLogFile = path;
}

void TRVUserActionLog::recordAction(const QDateTime &beginTime, const QDateTime &endTime,
                                    const QString &url, QJsonObject &data)
{
    if (!m_enabled || !m_recordingPermitted)
        return;
    const int lastSeparator = qMax(url.lastIndexOf(QLatin1Char('-')),
                                   url.lastIndexOf(QLatin1Char('|')));
    data.insert(QStringLiteral("actionName"), url.mid(lastSeparator + 1));
    data.insert(QStringLiteral("trigertime"), triggerTimeText(beginTime));
    const qint32 duration = static_cast<qint32>(beginTime.msecsTo(endTime));
    data.insert(kDuration, QString::number(duration));
    deliverLog(url, data);
}

QString TRVUserActionLog::configValue(const QString &key) const
{
    const QString exact = PMXUserActionLogService::configValue(key);
    if (!exact.isEmpty())
        return exact;

    const int firstDash = key.indexOf(QLatin1Char('-'));
    if (firstDash < 0) {
        // A bare frame path or action name: try it without its module frame,
        // first with a trailing "|", then without.
        QStringList parts = key.split(QLatin1Char('|'));
        if (parts.size() >= 2)
            parts.removeAt(parts.size() - 2);
        const QString shortened = parts.join(QLatin1Char('|'));
        const QString withBar = shortened + QLatin1Char('|');
        if (hasSetting(withBar))
            return PMXUserActionLogService::configValue(withBar);
        if (hasSetting(shortened))
            return PMXUserActionLogService::configValue(shortened);
        return exact;
    }
    // "%" stands for any frame path in front of the first "-".
    return PMXUserActionLogService::configValue(QLatin1Char('%') + key.mid(firstDash));
}

QJsonObject TRVUserActionLog::buildRecord(const QString &url, const QString &config,
                                          const QJsonObject &data)
{
    QJsonObject record = PMXUserActionLogService::buildRecord(url, config, data);

    // Fixed fields of the location: "key=value" pairs separated by ";". A
    // map keeps them as a JSON object would (the last of a key, in key
    // order) without building one.
    QMap<QString, QString> pairs;
    const QStringList parts = config.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() == 2)
            pairs.insert(pieces.at(0), pieces.at(1));
    }
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
        QString key = it.key();
        key.remove(QLatin1Char(' '));
        record.insert(key, it.value());
    }

    if (isProjectEvent(url)) {
        const QString eventKey = data.value(kPcode).toString() + QLatin1Char(';') + url;
        const auto code = m_projectEventCodes.constFind(eventKey);
        if (code != m_projectEventCodes.constEnd())
            record.insert(kFncode, code.value());
    }

    if (m_controlManager) {
        const QJsonObject windowData = m_controlManager->chain()->currentWindowData();
        for (auto it = windowData.constBegin(); it != windowData.constEnd(); ++it)
            record.insert(it.key(), it.value());
    }

    // The host measures project opening itself; its figure wins.
    if (data.contains(kProjectOpenTime)) {
        record.insert(kDuration, data.value(kProjectOpenTime).toString());
        record.remove(kProjectOpenTime);
    }

    if (!isOnlineFunctionCode(record.value(kFncode).toString()))
        record.remove(kIsOnline);

    if (m_controlManager)
        m_controlManager->chain()->dispatchLogData(url, record);
    return record;
}

void TRVUserActionLog::recordBuilt(const QString &url, const QJsonObject &record)
{
    Q_UNUSED(url)
    // The local copy is opt-in: the host creates the file, we only append.
    if (m_localLogFile.isEmpty() || !QFile::exists(m_localLogFile))
        return;
    const QString text = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Indented));
    // Encoded as one block, so that a short write can be told and undone.
    // UTF-8 on every platform: it is the locale's encoding on Linux, and a
    // Windows code page (936, 1252) cannot hold every character of a record.
    // Line ends follow the platform (the file is opened in text mode: CR LF
    // on Windows).
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    QFile file(m_localLogFile);
    // Unbuffered: after a failed write nothing is kept back to be written later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text
                   | QIODevice::Unbuffered))
        return;
    const qint64 sizeBefore = file.size();
    if (file.write(bytes) == bytes.size())
        return;
    // A full disk takes part of a record: cut it off again, so that the
    // records already in the file stay readable.
    TRVUserLogLogging::error(QStringLiteral("cannot write the local log file %1: %2")
                                 .arg(m_localLogFile, file.errorString()));
    if (!file.isSequential() && !file.resize(sizeBefore))
        TRVUserLogLogging::error(QStringLiteral("part of a record is left in %1").arg(m_localLogFile));
}
