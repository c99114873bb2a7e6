#include "TRVUserLogEidtWidgetControlHelper.h"

#include "TRVActivationKeys.h"
#include "TRVControlLocator.h"
#include "TRVUserLogSpinBoxDataManager.h"
#include "TRVValueInput.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTextEdit>

TRVUserLogEidtWidgetControlHelper::TRVUserLogEidtWidgetControlHelper(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain),
      m_spinBoxManager(new TRVUserLogSpinBoxDataManager(chain, this))
{
    // An editable combo box takes the keys of its line edit and hands them
    // on past the line edit's event filters.
    takeApplicationEvents({QEvent::KeyPress});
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
    // An edit the user made finishes as the user's even when a press
    // elsewhere made its trigger stale in between.
    m_spinBoxManager->takeUserChange(sender);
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
    // An editable combo box's line edit is captioned as the combo box is,
    // so that typing into it reads as typing into a line edit there.
    if (QComboBox *combo = comboBoxOfLineEdit(control)) {
        if (QWidget *parent = combo->parentWidget())
            return TRVControlLocator::labelFor(parent->layout(), combo);
    }
    auto *widget = qobject_cast<QWidget *>(control);
    if (widget && widget->parentWidget())
        return TRVControlLocator::labelFor(widget->parentWidget()->layout(), control);
    return QStringLiteral("EidtWidget");
}

QComboBox *TRVUserLogEidtWidgetControlHelper::comboBoxOfLineEdit(QObject *lineEdit)
{
    if (!lineEdit || !lineEdit->isWidgetType())
        return nullptr;
    auto *combo = qobject_cast<QComboBox *>(static_cast<QWidget *>(lineEdit)->parentWidget());
    return combo && combo->lineEdit() == lineEdit ? combo : nullptr;
}

// QComboBox::keyPressEvent hands the keys it does not move on with to its
// line edit's event(), so the line edit's own filters never see them.
void TRVUserLogEidtWidgetControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !obj->isWidgetType())
        return;
    auto *combo = qobject_cast<QComboBox *>(obj);
    if (!combo)
        return;
    QLineEdit *lineEdit = combo->lineEdit();
    if (!lineEdit || !isWatched(lineEdit) || lineEdit->isReadOnly())
        return;
    auto *key = static_cast<QKeyEvent *>(event);
    if (TRVValueInput::movesComboBox(combo, key) || !TRVValueInput::editsText(key, false, false))
        return;
    m_triggerKind = QStringLiteral("KeyTrigger");
    setTrigger(lineEdit, m_triggerKind);
}

bool TRVUserLogEidtWidgetControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Editors change on the key's press: the press is the trigger of
        // what it changes, before the editor handles it.
        auto *key = static_cast<QKeyEvent *>(event);
        if (auto *spinBox = qobject_cast<QAbstractSpinBox *>(watched)) {
            if (spinBox->isReadOnly() || !TRVValueInput::changesSpinBox(key))
                return false;
            m_triggerKind = QStringLiteral("KeyTrigger");
            m_spinBoxManager->noteUserChange(watched, m_triggerKind);
        } else if (auto *lineEdit = qobject_cast<QLineEdit *>(watched)) {
            if (lineEdit->isReadOnly() || !TRVValueInput::editsText(key, false, false))
                return false;
            m_triggerKind = QStringLiteral("KeyTrigger");
        } else if (auto *textEdit = qobject_cast<QTextEdit *>(watched)) {
            if (textEdit->isReadOnly() || !TRVValueInput::editsText(key, true, !textEdit->tabChangesFocus()))
                return false;
            m_triggerKind = QStringLiteral("KeyTrigger");
        } else {
            return false;
        }
        break;
    }
    case QEvent::FocusOut:
        // The spin box finishes its editing as it loses the focus, often
        // after presses elsewhere made its trigger stale: a change the user
        // made to it is its edit's trigger again.
        if (qobject_cast<QAbstractSpinBox *>(watched))
            m_spinBoxManager->keepUserChange();
        return false;
    case QEvent::Wheel: {
        // A wheel turn steps a spin box (it takes the focus with it).
        auto *spinBox = qobject_cast<QAbstractSpinBox *>(watched);
        if (!spinBox || spinBox->isReadOnly())
            return false;
        m_triggerKind = QStringLiteral("MouseTrigger");
        m_spinBoxManager->noteUserChange(watched, m_triggerKind);
        break;
    }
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
        // A press on a spin box's arrows steps it.
        if (auto *spinBox = qobject_cast<QAbstractSpinBox *>(watched)) {
            if (TRVValueInput::onSpinBoxArrows(spinBox, static_cast<QMouseEvent *>(event)->pos()))
                m_spinBoxManager->noteUserChange(watched, m_triggerKind);
        }
        break;
    default:
        return false;
    }
    setTrigger(watched, m_triggerKind);
    return false;
}
