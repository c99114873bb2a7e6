// The configuration text and recordAction: a url, its configuration text,
// the product list, a pcode and the action's data, each a line of the input
// (the data as a JSON object, or as key=value pairs when it is not one).

#include "FuzzSupport.h"
#include "TRVUserActionLog.h"

#include <QDateTime>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Environment &environment = fuzz::Environment::instance();
    const fuzz::Fields fields(data, size);
    const QString url = fields.text(0);
    const QString config = fields.text(1);

    const QString path = environment.path(QStringLiteral("record-settings.json"));
    {
        QJsonObject settings;
        settings.insert(url, config);
        // The same text under the "%" form, so that both lookups find something.
        const int dash = url.indexOf(QLatin1Char('-'));
        if (dash >= 0)
            settings.insert(QLatin1Char('%') + url.mid(dash), config);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(QJsonDocument(settings).toJson(QJsonDocument::Compact));
    }

    fuzz::CountingSink sink;
    TRVUserActionLog service(&sink);
    service.loadSettings(path);
    service.setProductList(fields.text(2).split(QLatin1Char(';')));
    service.setCommonValue(QStringLiteral("pcode"), fields.text(3));
    service.setUserInfo(fields.text(3), url, config);

    QJsonObject actionData = fields.object(4);
    if (actionData.isEmpty()) {
        for (const QString &pair : fields.text(4).split(QLatin1Char(';'))) {
            const int equals = pair.indexOf(QLatin1Char('='));
            actionData.insert(pair.left(equals), equals < 0 ? QJsonValue(true)
                                                            : fields.value(5));
        }
    }
    // Any duration, also one that does not fit 32 bits, and a null time.
    const QDateTime begin(QDate(2024, 1, 2), QTime(3, 4, 5, 678));
    const qint64 offset = qint64(qint32(qChecksum(fields.all().constData(), uint(fields.all().size()))))
        * (fields.number(6) + 1) * 1000;
    const QDateTime end = fields.number(7) == 0xff ? QDateTime() : begin.addMSecs(offset);

    QJsonObject first = actionData;
    service.recordAction(begin, end, url, first);
    service.startAction(url);
    service.finishAction(url, actionData);
    service.finishAction(url, actionData);
    if (fields.number(7) == 0xfe) {
        service.setRecordLevel(fields.number(6));
        service.setEnabled(false);
        QJsonObject again = actionData;
        service.recordAction(begin, end, url, again);
    }
    return 0;
}
