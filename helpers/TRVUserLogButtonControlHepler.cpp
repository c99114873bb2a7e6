#include "TRVUserLogButtonControlHepler.h"

#include "TRVActivationKeys.h"
#include "TRVUserLogDataManager.h"
#include "TRVValueInput.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

TRVUserLogButtonControlHepler::TRVUserLogButtonControlHepler(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain)
{
    takeApplicationEvents({QEvent::KeyPress});
    claimWatchedSignal(&QAbstractButton::staticMetaObject, "clicked(bool)");
}

bool TRVUserLogButtonControlHepler::isMatchWidget(QObject *obj)
{
    return qobject_cast<QAbstractButton *>(obj) != nullptr;
}

void TRVUserLogButtonControlHepler::logAction(const TRVUserLogRecord &record)
{
    TRVUserLogRecord finished = record;
    // Read after the click was handled, so a check box reports its new state.
    QObject *widget = finished.widget.data();
    if (auto *checkBox = qobject_cast<QCheckBox *>(widget))
        finished.data.insert(QStringLiteral("fnControlState"), static_cast<int>(checkBox->checkState()));
    else if (auto *radio = qobject_cast<QRadioButton *>(widget))
        finished.data.insert(QStringLiteral("fnControlState"), radio->text());
    TRVUserLogBaseControlHelper::logAction(finished);
}

QString TRVUserLogButtonControlHepler::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button)
        return QString();
    // Icon-only buttons such as a title bar's close button have no text.
    const QString text = button->text();
    return text.isEmpty() ? button->objectName() : text;
}

// Return or Enter passed on to a dialog: QDialog clicks its default button.
void TRVUserLogButtonControlHepler::onApplicationEvent(QObject *obj, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !qobject_cast<QDialog *>(obj))
        return;
    QObject *button = TRVActivationKeys::activatedButton(obj, event);
    if (!button || !isWatched(button))
        return;
    m_triggerKind = QStringLiteral("KeyTrigger");
    m_arrowFrom = nullptr;
    setTrigger(button, m_triggerKind);
}

void TRVUserLogButtonControlHepler::beforeSignal(QObject *sender, const QMetaObject *metaObject,
                                                 int index, void **argv, bool *recorded)
{
    // The key went to the button that had the focus; the click is its
    // neighbour's. The trigger moves to the neighbour, so the record names
    // the button the user checked.
    const auto *arrowFrom = qobject_cast<const QAbstractButton *>(m_arrowFrom.data());
    if (arrowFrom && sender != arrowFrom && dataManagers().first()->trigger() == arrowFrom
        && TRVValueInput::sameExclusiveGroup(arrowFrom, sender))
        setTrigger(sender, QStringLiteral("KeyTrigger"));
    m_arrowFrom = nullptr;
    TRVUserLogBaseControlHelper::beforeSignal(sender, metaObject, index, argv, recorded);
}

bool TRVUserLogButtonControlHepler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    case QEvent::Shortcut:
        m_triggerKind = QStringLiteral("ShortcutTrigger");
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // An arrow on the checked button of an exclusive group checks the
        // next one: the press is the trigger of that click.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && TRVValueInput::movesExclusiveGroup(button, key)) {
            m_triggerKind = QStringLiteral("KeyTrigger");
            setTrigger(watched, m_triggerKind);
            m_arrowFrom = watched;
            return false;
        }
        // A focused push button clicks on the press of Return or Enter.
        if (!TRVActivationKeys::isReturnKey(key->key()))
            return false;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    }
    case QEvent::KeyRelease: {
        // A button clicks on the release of Space pressed on it; End is kept
        // as a trigger key of its own.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_End && (key != Qt::Key_Space || !isReleaseOfOwnPress(watched)))
            return false;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    }
    default:
        return false;
    }
    m_arrowFrom = nullptr;
    setTrigger(watched, m_triggerKind);
    return false;
}
