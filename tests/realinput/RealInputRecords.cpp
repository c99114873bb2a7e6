#include "RealInputRecords.h"

#include "RealInputSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace RealInputRecords {

QString action(const QString &url, const QString &data)
{
    return url + QLatin1Char(' ') + data;
}

QByteArray settingsFor(const QStringList &expected)
{
    QJsonObject settings;
    int code = 7001;
    for (const QString &line : expected) {
        const QString url = line.left(line.lastIndexOf(QStringLiteral(" {")));
        if (!settings.contains(url))
            settings.insert(url, QStringLiteral("fncode=%1").arg(code++));
    }
    return QJsonDocument(settings).toJson();
}

void compareRecords(const RealInputSession &session, const QStringList &expected)
{
    const QJsonObject settings = QJsonDocument::fromJson(settingsFor(expected)).object();
    const QList<QJsonObject> records = session.records();
    QCOMPARE(records.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QString line = expected.at(i);
        const int split = line.lastIndexOf(QStringLiteral(" {"));
        const QString url = line.left(split);
        QJsonObject want = QJsonDocument::fromJson(line.mid(split + 1).toUtf8()).object();
        const int cut = qMax(url.lastIndexOf(QLatin1Char('-')), url.lastIndexOf(QLatin1Char('|')));
        want.insert(QStringLiteral("actionName"), url.mid(cut + 1));
        want.insert(QStringLiteral("DLLVer"), 4);
        want.insert(QStringLiteral("fncode"), settings.value(url).toString().mid(7));
        QJsonObject got = records.at(i).value(QStringLiteral("record")).toObject();
        QCOMPARE(records.at(i).value(QStringLiteral("url")).toString(), url);
        QVERIFY(!got.take(QStringLiteral("trigertime")).toString().isEmpty());
        QVERIFY(!got.take(QStringLiteral("duration")).toString().isEmpty());
        QCOMPARE(got, want);
    }
}

} // namespace RealInputRecords
