#include "CaptureTestHelper.h"

#include <QEvent>

CaptureTestHelper::CaptureTestHelper(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain)
{
    claimSignal(&CaptureEmitter::staticMetaObject, "fired(int)");
}

bool CaptureTestHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<CaptureEmitter *>(obj) != nullptr;
}

QString CaptureTestHelper::controlCaption(QObject *control, const QVariant &hint)
{
    // hostCaption beats the hint, and a non-null hint beats the object name even when it converts
    // to an empty string.
    if (!hostCaption.isEmpty())
        return hostCaption;
    if (!hint.isNull())
        return hint.toString();
    return control ? control->objectName() : QString();
}

QString CaptureTestHelper::controlState(QObject *control)
{
    Q_UNUSED(control)
    return state;
}

void CaptureTestHelper::logAction(const TRVUserLogRecord &record)
{
    logged.append(record);
    TRVUserLogBaseControlHelper::logAction(record);
}

void CaptureTestHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    Q_UNUSED(obj)
    ++appEvents[static_cast<int>(event->type())];
}

bool CaptureTestHelper::matchesSignal(QObject *sender, const QMetaObject *metaObject, int index)
{
    ++matchCalls;
    return TRVUserLogBaseControlHelper::matchesSignal(sender, metaObject, index);
}

void CaptureTestHelper::beforeSignal(QObject *sender, const QMetaObject *metaObject, int index,
                                     void **argv, bool *recorded)
{
    // Pushed before the base class runs, so nested signals stack up: B fired inside A gives
    // before:A, before:B, after:B, after:A.
    openNames.append(sender->objectName());
    events.append(QStringLiteral("before:") + openNames.last());
    claims.append(qMakePair(metaObject, index));
    TRVUserLogBaseControlHelper::beforeSignal(sender, metaObject, index, argv, recorded);
}

void CaptureTestHelper::afterSignal(QObject *sender, const QMetaObject *metaObject, int index,
                                    void **argv, bool *recorded)
{
    afterSenders.append(sender);
    // The sender may be gone by now; its name was taken at begin.
    events.append(QStringLiteral("after:") + (openNames.isEmpty() ? QString() : openNames.takeLast()));
    TRVUserLogBaseControlHelper::afterSignal(sender, metaObject, index, argv, recorded);
}
