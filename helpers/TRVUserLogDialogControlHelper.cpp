#include "TRVUserLogDialogControlHelper.h"

#include "TRVActivationKeys.h"
#include "TRVOperationChain.h"
#include "TRVUserLogDialogDataManager.h"
#include "TRVUserLogLogging.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

TRVUserLogDialogControlHelper::TRVUserLogDialogControlHelper(TRVOperationChain *chain)
    // One data manager for both rules (the dialog itself, or a control
    // inside it): of the two at most one matches an acceptance, so one data
    // manager makes the same records and takes each input once.
    : TRVUserLogBaseControlHelper(chain, false),
      m_dialogManager(new TRVUserLogDialogDataManager(chain, this))
{
    takeApplicationEvents({QEvent::MouseButtonRelease, QEvent::KeyRelease, QEvent::KeyPress,
                           QEvent::Shortcut});
    claimSignal(&QDialog::staticMetaObject, "accepted()");
    addDataManager(m_dialogManager);
}

bool TRVUserLogDialogControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QDialog *>(obj) != nullptr;
}

// The trigger is the control whose activation may accept a dialog: the
// button released, the button activated by its key or shortcut.
void TRVUserLogDialogControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    QObject *control = obj;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // Every release in the application: the kind's text is kept when it
        // already is this one.
        static const QString mouseTrigger = QStringLiteral("MouseTrigger");
        if (!m_triggerKind.isSharedWith(mouseTrigger))
            m_triggerKind = mouseTrigger;
        break;
    }
    case QEvent::Shortcut:
        if (!qobject_cast<QAbstractButton *>(obj))
            return;
        m_triggerKind = QStringLiteral("ShortcutTrigger");
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_End) {
            control = TRVActivationKeys::activatedButton(obj, event);
            if (!control || !isReleaseOfOwnPress(obj))
                return;
        }
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    case QEvent::KeyPress:
        control = TRVActivationKeys::activatedButton(obj, event);
        if (!control)
            return;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    default:
        return;
    }
    setTrigger(control, m_triggerKind);
}

bool TRVUserLogDialogControlHelper::matchesSignal(QObject *sender, const QMetaObject *metaObject,
                                                  int index)
{
    Q_UNUSED(sender)
    if (!claimedSignals().contains(qMakePair(metaObject, index)))
        return false;
    if (TRVUserLogLogging::traceEnabled() && (!chain() || chain()->isCapturing()))
        TRVUserLogLogging::trace(QStringLiteral("dialogAccepted"),
                                 QStringLiteral("watched dialogs:%1").arg(watchedWidgets().size()));
    return true;
}

QString TRVUserLogDialogControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    // The control passed in is the trigger, often a button, so the fixed text names the outcome
    // instead.
    Q_UNUSED(control)
    Q_UNUSED(hint)
    return QStringLiteral("accepted");
}
