#include "TRVUserLogSystemControlHepler.h"

#include "TRVCaptureExclusion.h"
#include "TRVOperationChain.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace {

// The widget a window belongs to, or null for a window of its own.
QWidget *widgetOfWindow(QObject *window)
{
    const QList<QWidget *> topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

TRVUserLogSystemControlHepler::TRVUserLogSystemControlHepler(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain)
{
    takeApplicationEvents({QEvent::Close, QEvent::Hide, QEvent::KeyPress, QEvent::MouseButtonPress});
}

bool TRVUserLogSystemControlHepler::isMatchWidget(QObject *obj)
{
    return qobject_cast<QFileDialog *>(obj) || qobject_cast<QColorDialog *>(obj);
}

void TRVUserLogSystemControlHepler::addWatchedWidget(QObject *obj)
{
    if (!obj || isWatched(obj))
        return;
    // Unique connections: a dialog object shown, hidden and shown again keeps
    // the one pair it got the first time.
    connect(obj, SIGNAL(accepted()), this, SLOT(acceptedSlot()), Qt::UniqueConnection);
    connect(obj, SIGNAL(rejected()), this, SLOT(rejectedSlot()), Qt::UniqueConnection);
    appendWatched(obj);
}

void TRVUserLogSystemControlHepler::removeWatchedWidget(QObject *obj)
{
    removeWatched(obj);
}

void TRVUserLogSystemControlHepler::logAction(const TRVUserLogRecord &record)
{
    TRVOperationChain *operations = chain();
    if (operations)
        operations->pushStep(record.stepLocation);
    TRVUserLogBaseControlHelper::logAction(record);
    if (operations)
        operations->popStep(record.stepLocation);
}

void TRVUserLogSystemControlHepler::onApplicationEvent(QObject *obj, QEvent *event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::Close:
        if (obj && obj->isWindowType() && widgetOfWindow(obj)) {
            // A widget's window: the Close its widget gets next, inside this
            // one, tells who closed it. It is spontaneous only when the
            // window system asked; Qt 6 also closes the window when the
            // widget closes itself (QWidget::close, QDialog::done).
            m_askedWindow = obj;
            break;
        }
        // The close may still be refused (a "save changes?" answered with
        // Cancel): it is recorded when the window hides.
        if (obj && obj->isWindowType()) {
            m_closingWindow = obj;
        } else if (m_askedWindow && obj && obj->isWidgetType()
                   && static_cast<QWidget *>(obj)->windowHandle() == m_askedWindow) {
            QObject *window = m_askedWindow.data();
            m_askedWindow = nullptr;
            if (event->spontaneous()) {
                m_escTarget = nullptr;   // closed by the window system, not by Escape
                m_closingWindow = window;
            }
        }
        logEscClose(obj);
        break;
    case QEvent::Hide:
        // A close hides the window from code; a spontaneous hide is the
        // window system's, for a window minimised and still open.
        if (m_closingWindow && !event->spontaneous() && closes(obj, m_closingWindow.data())) {
            QObject *window = m_closingWindow.data();
            m_closingWindow = nullptr;
            logWindowClose(window);
        }
        if (qobject_cast<QDialog *>(obj))
            logEscClose(obj);
        break;
    default:
        break;
    }

    // The user back at the window that was to close: that close was refused.
    if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && m_closingWindow
        && obj && obj->isWidgetType()
        && static_cast<QWidget *>(obj)->window()->windowHandle() == m_closingWindow.data())
        m_closingWindow = nullptr;

    switch (type) {
    case QEvent::KeyPress:
        // A key press travels from the focus widget up through its parents;
        // the target ends as the one that handled Escape, normally the dialog.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_escTarget = obj;
            m_triggerKind = QStringLiteral("KeyTrigger");
        } else {
            m_escTarget = nullptr;
            m_triggerKind.clear();
        }
        break;
    case QEvent::MouseButtonPress:
        m_escTarget = nullptr;
        m_triggerKind.clear();
        break;
    default:
        break;
    }
}

bool TRVUserLogSystemControlHepler::capturing() const
{
    return !chain() || chain()->isCapturing();
}

// A hide of the window itself, or of the top-level widget it shows.
bool TRVUserLogSystemControlHepler::closes(QObject *hidden, QObject *window)
{
    if (hidden == window)
        return true;
    if (!hidden || !hidden->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(hidden);
    return widget->isWindow() && widget->windowHandle() == window;
}

QString TRVUserLogSystemControlHepler::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(control)
    return hint.toString();
}

void TRVUserLogSystemControlHepler::acceptedSlot()
{
    logDialogEnd(sender(), QStringLiteral("Accepted"), true);
}

void TRVUserLogSystemControlHepler::rejectedSlot()
{
    logDialogEnd(sender(), QStringLiteral("Rejected"), false);
}

void TRVUserLogSystemControlHepler::logDialogEnd(QObject *dialog, const QString &caption,
                                                 bool withState)
{
    // This helper's records open and close at once, here: a marked dialog's
    // selection is not even read.
    if (!dialog || TRVCaptureExclusion::isExcluded(dialog) || !capturing())
        return;
    TRVUserLogRecord record;
    record.beginTime = QDateTime::currentDateTime();
    record.endTime = QDateTime::currentDateTime();
    record.widget = dialog;
    record.stepLocation = controlLocation(dialog, QVariant(caption));
    if (withState) {
        QString state;
        if (auto *fileDialog = qobject_cast<QFileDialog *>(dialog)) {
            // Accepted without a selection, a file dialog has no URL to name.
            const QList<QUrl> urls = fileDialog->selectedUrls();
            if (!urls.isEmpty())
                state = urls.first().toString();
        } else if (auto *colorDialog = qobject_cast<QColorDialog *>(dialog)) {
            state = colorDialog->selectedColor().toRgb().name();
        }
        record.data.insert(QStringLiteral("fnControlState"), state);
    }
    logAction(record);
}

void TRVUserLogSystemControlHepler::logWindowClose(QObject *window)
{
    if (TRVCaptureExclusion::isExcluded(window) || !capturing())
        return;
    TRVUserLogRecord record;
    record.beginTime = QDateTime::currentDateTime();
    record.endTime = record.beginTime;
    record.returnTime = record.beginTime;
    record.triggerTime = record.beginTime;
    record.widget = window;
    record.stepLocation = controlLocation(window, QVariant(QStringLiteral("WinClose")));
    logAction(record);
}

void TRVUserLogSystemControlHepler::logEscClose(QObject *obj)
{
    QObject *target = m_escTarget.data();
    QObject *closer = nullptr;
    if (target && obj && (target == obj || target == obj->parent()))
        closer = closerOf(obj);
    // The closer lies in the window closed: a mark on either excludes it.
    if (closer && capturing() && !TRVCaptureExclusion::isExcluded(closer)) {
        TRVUserLogRecord record;
        record.beginTime = QDateTime::currentDateTime();
        record.endTime = QDateTime::currentDateTime();
        record.returnTime = record.beginTime;
        record.triggerTime = record.beginTime;
        record.widget = closer;
        record.data.insert(QStringLiteral("fnTrigger"), m_triggerKind);
        record.stepLocation = controlLocation(closer, QVariant(QStringLiteral("DialogEscClose")));
        logAction(record);
    }
    m_escTarget = nullptr;
    m_triggerKind.clear();
}

// A decorated window closed with Escape is reported like a click on its
// title bar's close button.
QObject *TRVUserLogSystemControlHepler::closerOf(QObject *obj)
{
    const char *className = obj->metaObject()->className();
    if (qstrcmp(className, "TRVCustomTitleDialog") == 0 || qstrcmp(className, "TRVCustomTitleFrame") == 0) {
        if (auto *close = obj->findChild<QToolButton *>(QStringLiteral("m_pQueryClose")))
            return close;
    }
    return obj;
}
