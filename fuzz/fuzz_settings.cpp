// The settings loader: the input is the settings file. Every key the file
// holds is then looked up as a location, in its own form and in the frame-path
// and "%" forms of the lookup, and logged once.

#include "FuzzSupport.h"
#include "TRVUserActionLog.h"

#include <QDateTime>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Environment &environment = fuzz::Environment::instance();
    const QString path = environment.path(QStringLiteral("settings.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    fuzz::CountingSink sink;
    TRVUserActionLog service(&sink);
    service.loadSettings(path);

    // The keys as the file has them (a parse of its own, only to find them).
    const QStringList keys =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), int(size)))
            .object().keys().mid(0, 64);
    const QDateTime begin = QDateTime::currentDateTime();
    for (const QString &key : keys) {
        service.configValue(key);
        // A location under another frame path, and one more module level.
        service.configValue(QStringLiteral("Other|Frame") + key.mid(key.indexOf(QLatin1Char('-'))));
        service.configValue(key + QStringLiteral("|Extra"));
        QJsonObject record;
        service.recordAction(begin, begin.addMSecs(1500), key, record);
    }
    return 0;
}
