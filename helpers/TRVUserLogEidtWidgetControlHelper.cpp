#include "TRVUserLogEidtWidgetControlHelper.h"

#include "TRVActivationKeys.h"
#include "TRVControlLocator.h"
#include "TRVUserLogSpinBoxDataManager.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

TRVUserLogEidtWidgetControlHelper::TRVUserLogEidtWidgetControlHelper(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain),
      m_spinBoxManager(new TRVUserLogSpinBoxDataManager(chain, this))
{
    takeApplicationEvents({});
    claimWatchedSignal(&QLineEdit::staticMetaObject, "textChanged(QString)");
    claimWatchedSignal(&QTextEdit::staticMetaObject, "textChanged()");
    claimWatchedSignal(&QAbstractSpinBox::staticMetaObject, "editingFinished()");
    addDataManager(m_spinBoxManager);
}

bool TRVUserLogEidtWidgetControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QTextEdit *>(obj) || qobject_cast<QLineEdit *>(obj)
        || qobject_cast<QSpinBox *>(obj) || qobject_cast<QDoubleSpinBox *>(obj);
}

// The plain data manager would also take editingFinished() and, when the key
// release went to the spin box itself, record the same edit a second time.
// One edit gives one record: only the spin box data manager records it, and
// the plain one just drops its pending trigger as any accepted signal would.
void TRVUserLogEidtWidgetControlHelper::beforeSignal(QObject *sender, const QMetaObject *metaObject,
                                                     int index, void **argv, bool *recorded)
{
    if (metaObject != &QAbstractSpinBox::staticMetaObject) {
        TRVUserLogBaseControlHelper::beforeSignal(sender, metaObject, index, argv, recorded);
        return;
    }
    for (TRVUserLogDataManager *dataManager : dataManagers()) {
        if (dataManager != m_spinBoxManager && dataManager->trigger())
            dataManager->setTrigger(nullptr, QString());
    }
    m_spinBoxManager->beginAction(sender, recorded, QVariant());
}

void TRVUserLogEidtWidgetControlHelper::afterSignal(QObject *sender, const QMetaObject *metaObject,
                                                    int index, void **argv, bool *recorded)
{
    if (metaObject != &QAbstractSpinBox::staticMetaObject) {
        TRVUserLogBaseControlHelper::afterSignal(sender, metaObject, index, argv, recorded);
        return;
    }
    m_spinBoxManager->endAction(sender, recorded && *recorded);
}

QString TRVUserLogEidtWidgetControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    auto *widget = qobject_cast<QWidget *>(control);
    if (widget && widget->parentWidget())
        return TRVControlLocator::labelFor(widget->parentWidget()->layout(), control);
    return QStringLiteral("EidtWidget");
}

bool TRVUserLogEidtWidgetControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease: {
        // A spin box records the end of an edit, not a change: a key pressed
        // elsewhere (the Tab that moved the focus here) edited nothing, and
        // Return or Enter finished the edit on their press.
        if (qobject_cast<QAbstractSpinBox *>(watched)
            && (!isReleaseOfOwnPress(watched)
                || TRVActivationKeys::isReturnKey(static_cast<QKeyEvent *>(event)->key())))
            return false;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    }
    case QEvent::MouseButtonPress:
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    default:
        return false;
    }
    setTrigger(watched, m_triggerKind);
    return false;
}
