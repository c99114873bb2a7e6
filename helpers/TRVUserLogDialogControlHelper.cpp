#include "TRVUserLogDialogControlHelper.h"

#include "TRVUserLogDialogDataManager.h"
#include "TRVUserLogLogging.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

TRVUserLogDialogControlHelper::TRVUserLogDialogControlHelper(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager),
      m_dialogManager(new TRVUserLogDialogDataManager(manager, this))
{
    takeApplicationEvents({QEvent::MouseButtonRelease, QEvent::KeyRelease});
    claimSignal(&QDialog::staticMetaObject, "accepted()");
    addDataManager(m_dialogManager);
}

bool TRVUserLogDialogControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QDialog *>(obj) != nullptr;
}

void TRVUserLogDialogControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_End)
            return;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    default:
        return;
    }
    setTrigger(obj, m_triggerKind);
}

bool TRVUserLogDialogControlHelper::matchesSignal(QObject *sender, const QMetaObject *metaObject,
                                                  int index)
{
    Q_UNUSED(sender)
    if (!claimedSignals().contains(qMakePair(metaObject, index)))
        return false;
    TRVUserLogLogging::trace(QStringLiteral("dialogAccepted"),
                             QStringLiteral("watched dialogs:%1").arg(watchedWidgets().size()));
    return true;
}

QString TRVUserLogDialogControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(control)
    Q_UNUSED(hint)
    return QStringLiteral("accepted");
}
