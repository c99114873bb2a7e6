#include "RecordFields.h"

#include <QJsonValue>
#include <QStringList>

namespace {

// Numbers (the project event codes) and strings alike.
QString text(const QJsonObject &record, const char *key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return QString();
}

} // namespace

RecordFields::RecordFields(const QString &url, const QJsonObject &record)
{
    fncode = text(record, "fncode");
    fnname = text(record, "fnname");
    actionName = text(record, "actionName");
    trigger = text(record, "fnTrigger");
    user = text(record, "account");
    if (user.isEmpty())
        user = text(record, "userId");
    triggerTime = text(record, "trigertime");
    day = triggerTime.left(10);
    bool ok = false;
    const int h = triggerTime.mid(11, 2).toInt(&ok);
    if (ok && h >= 0 && h < 24)
        hour = h;
    const qint64 duration = text(record, "duration").toLongLong(&ok);
    if (ok && duration >= 0)
        durationMs = duration;

    if (!fnname.isEmpty() && !fncode.isEmpty())
        feature = QStringLiteral("%1 (%2)").arg(fnname, fncode);
    else if (!fnname.isEmpty())
        feature = fnname;
    else if (!fncode.isEmpty())
        feature = QStringLiteral("fncode %1").arg(fncode);
    else if (!url.isEmpty())
        feature = url;
    else
        feature = QStringLiteral("(%1, no url)").arg(actionName);
    readOutcome(url);
}

void RecordFields::readOutcome(const QString &url)
{
    // The outcome is the last step's caption; its class and container are
    // the two fields before it (neither holds a "-").
    const QString end = url.isEmpty() ? actionName : url.mid(url.lastIndexOf(QLatin1Char('-')) + 1);
    if (end == QLatin1String("accepted") || end == QLatin1String("Accepted"))
        outcome = QStringLiteral("accepted");
    else if (end == QLatin1String("Rejected"))
        outcome = QStringLiteral("rejected");
    else if (end == QLatin1String("DialogEscClose"))
        outcome = QStringLiteral("Escape");
    else if (end == QLatin1String("WinClose"))
        outcome = QStringLiteral("window closed");
    else
        return;
    if (url.isEmpty()) {
        dialog = feature;
        return;
    }
    // What opened the dialog: the chain before the dialog's own steps (the
    // outcome, and the button of an acceptance), named by its last action.
    const QStringList fields = url.split(QLatin1Char('-'));
    const QString widgetClass = fields.value(fields.size() - 2);
    const QString container = fields.value(fields.size() - 3);
    QString opener = withoutLastStep(url);
    if (end == QLatin1String("accepted"))
        opener = withoutButtonStep(opener, container);
    // A standard dialog accepted through its button: that acceptance too.
    while (opener.endsWith(QLatin1String("-accepted"))) {
        const QStringList inner = opener.split(QLatin1Char('-'));
        opener = withoutButtonStep(withoutLastStep(opener), inner.value(inner.size() - 3));
    }
    if (opener.contains(QLatin1Char('-'))) {
        dialog = opener.mid(opener.lastIndexOf(QLatin1Char('-')) + 1);
        return;
    }
    if (outcome == QLatin1String("window closed")) {
        // A main window's close: the program's end, not a dialog's.
        outcome.clear();
        return;
    }
    dialog = container.isEmpty() ? widgetClass : container;
}

QString RecordFields::withoutLastStep(const QString &url)
{
    // Caption, class and container: the last three "-" fields (an outcome's
    // caption holds no "-").
    int at = url.size();
    for (int i = 0; i < 3 && at > 0; ++i)
        at = url.lastIndexOf(QLatin1Char('-'), at - 1);
    return at > 0 ? url.left(at) : QString();
}

QString RecordFields::withoutButtonStep(const QString &url, const QString &container)
{
    // The button lies in the same form as the acceptance; its caption may
    // hold "-", so the step is found by its container.
    const int at = url.lastIndexOf(QLatin1Char('-') + container + QLatin1Char('-'));
    return at > 0 ? url.left(at) : url;
}
