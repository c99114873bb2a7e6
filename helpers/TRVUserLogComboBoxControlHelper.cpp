#include "TRVUserLogComboBoxControlHelper.h"

#include "TRVControlLocator.h"

#include <QComboBox>
#include <QEvent>

TRVUserLogComboBoxControlHelper::TRVUserLogComboBoxControlHelper(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager)
{
    takeApplicationEvents({});
    claimWatchedSignal(&QComboBox::staticMetaObject, "currentIndexChanged(int)");
}

bool TRVUserLogComboBoxControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QComboBox *>(obj) != nullptr;
}

void TRVUserLogComboBoxControlHelper::logAction(const TRVUserLogRecord &record)
{
    TRVUserLogRecord finished = record;
    if (auto *combo = qobject_cast<QComboBox *>(finished.widget.data())) {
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

bool TRVUserLogComboBoxControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    case QEvent::KeyRelease:
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    default:
        return false;
    }
    setTrigger(watched, m_triggerKind);
    return false;
}
