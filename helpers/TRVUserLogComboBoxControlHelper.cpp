#include "TRVUserLogComboBoxControlHelper.h"

#include "TRVActivationKeys.h"
#include "TRVComboBoxPopup.h"
#include "TRVControlLocator.h"
#include "TRVValueInput.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

TRVUserLogComboBoxControlHelper::TRVUserLogComboBoxControlHelper(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain)
{
    // The popup takes Return and Enter as a shortcut override, before any
    // key press is delivered.
    takeApplicationEvents({QEvent::MouseButtonRelease, QEvent::KeyPress, QEvent::ShortcutOverride});
    claimWatchedSignal(&QComboBox::staticMetaObject, "currentIndexChanged(int)");
}

bool TRVUserLogComboBoxControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QComboBox *>(obj) != nullptr;
}

void TRVUserLogComboBoxControlHelper::logAction(const TRVUserLogRecord &record)
{
    TRVUserLogRecord finished = record;
    // The widget is null when a slot destroyed the combo box; the record is then passed on without
    // a state.
    if (auto *combo = qobject_cast<QComboBox *>(finished.widget.data())) {
        // Index 2 with the text Blue gives "2:Blue". A single arg() call fills both places, so a
        // "%1" inside the item text is not replaced.
        finished.data.insert(QStringLiteral("fnControlState"),
                             QStringLiteral("%1:%2").arg(QString::number(combo->currentIndex()),
                                                         combo->currentText()));
    }
    TRVUserLogBaseControlHelper::logAction(finished);
}

QString TRVUserLogComboBoxControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    auto *combo = qobject_cast<QComboBox *>(control);
    if (!combo)
        return QString();
    if (QWidget *parent = combo->parentWidget())
        return TRVControlLocator::labelFor(parent->layout(), combo);
    return combo->currentText();
}

// The popup chooses on a mouse release over an item, or on Return or Enter;
// the choice is the combo box's, so the trigger is the combo box.
void TRVUserLogComboBoxControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    // No popup open (nearly every input): no popup's choice either.
    if (!QApplication::activePopupWidget())
        return;
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
    if (key && !TRVActivationKeys::isReturnKey(static_cast<QKeyEvent *>(event)->key()))
        return;
    QComboBox *combo = TRVComboBoxPopup::comboBoxOf(obj);
    if (!combo || !isWatched(combo))
        return;
    m_triggerKind = key ? QStringLiteral("KeyTrigger") : QStringLiteral("MouseTrigger");
    setTrigger(combo, m_triggerKind);
}

bool TRVUserLogComboBoxControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    case QEvent::KeyPress: {
        // A closed combo box moves on the key's press, before any release.
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || !TRVValueInput::movesComboBox(combo, static_cast<QKeyEvent *>(event)))
            return false;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    }
    case QEvent::KeyRelease:
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    case QEvent::Wheel: {
        // Over a closed combo box (an open one's popup takes the wheel).
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || !TRVValueInput::wheelTurnsComboBox(combo))
            return false;
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    }
    default:
        return false;
    }
    setTrigger(watched, m_triggerKind);
    return false;
}
