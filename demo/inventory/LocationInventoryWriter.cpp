#include "LocationInventoryWriter.h"

#include "ITRVUserActionLogService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

namespace {

constexpr int periodicMs = 1000;

// The host's events about its current work window (the frame path).
constexpr int workWindowLeftEvent = 9000;
constexpr int windowDataChangedEvent = 9001;

} // namespace

LocationInventoryWriter::LocationInventoryWriter(QObject *parent) : QObject(parent)
{
    m_periodic.setInterval(periodicMs);
    connect(&m_periodic, &QTimer::timeout, this, [this] { refresh(false); });
}

LocationInventoryWriter::~LocationInventoryWriter()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool LocationInventoryWriter::start(ITRVUserActionLogService *service, const QString &path)
{
    // As the trace writer does: the service is a QObject behind its
    // interface, its control manager a property, the inventory its child.
    QObject *object = dynamic_cast<QObject *>(service);
    QObject *manager = object ? object->property("controlManager").value<QObject *>() : nullptr;
    m_manager = manager;
    m_inventory = manager ? manager->findChild<QObject *>(QStringLiteral("userlogLocationInventory"),
                                                         Qt::FindDirectChildrenOnly)
                          : nullptr;
    if (!m_inventory) {
        m_error = manager ? QStringLiteral("this library has no location inventory")
                          : QStringLiteral("the service has no control manager (call init first)");
        return false;
    }
    m_path = path;
    if (!write())
        return false;
    QCoreApplication::instance()->installEventFilter(this);
    m_periodic.start();
    schedule();
    return true;
}

void LocationInventoryWriter::finish()
{
    if (!m_inventory)
        return;
    refresh(false);
    m_periodic.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    m_inventory = nullptr;
}

bool LocationInventoryWriter::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    switch (static_cast<int>(event->type())) {
    case QEvent::Show:
        m_shownSinceRefresh = true;
        schedule();
        break;
    case QEvent::WindowActivate:
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case workWindowLeftEvent:
    case windowDataChangedEvent:
        schedule();
        break;
    case QEvent::Hide:
        // A control hidden on its own (a grid's cell editor committed, a
        // panel closed) may have lived only between two turns of the event
        // loop: ask once more while it is still watched (this filter runs
        // before the library's, which stops watching it). Only with no
        // action in progress, whose chain would be named around it, and
        // only when something was shown since the last look (a window's
        // controls hiding one by one are asked for once).
        if (m_shownSinceRefresh && watched->isWidgetType() && watched->parent()
            && watched->parent()->property("visible").toBool() && m_manager
            && m_manager->property("operationChain").toStringList().isEmpty())
            refresh(false);
        break;
    default:
        break;
    }
    return false;
}

void LocationInventoryWriter::schedule()
{
    // Once the events being delivered now are handled: posted, so it runs
    // before the next timer of the program fires.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_scheduled = false;
        refresh(true);
    }, Qt::QueuedConnection);
}

void LocationInventoryWriter::refresh(bool waitForActivation)
{
    if (!m_inventory)
        return;
    // A modal window just shown and not yet active: its function object
    // is not set yet, so ask again once it is (the periodic refresh asks
    // anyway, should it never become active).
    bool settled = true;
    if (waitForActivation
        && QMetaObject::invokeMethod(m_inventory, "isSettled", Qt::DirectConnection,
                                     Q_RETURN_ARG(bool, settled))
        && !settled)
        return;   // the window's activation schedules the next one
    m_shownSinceRefresh = false;
    QStringList urls;
    if (!QMetaObject::invokeMethod(m_inventory, "locations", Qt::DirectConnection,
                                   Q_RETURN_ARG(QStringList, urls)))
        return;
    for (const QString &url : qAsConst(urls)) {
        if (!m_urls.contains(url)) {
            m_urls.insert(url);
            m_dirty = true;
        }
    }
    if (m_dirty)
        write();
}

bool LocationInventoryWriter::write()
{
    QJsonObject settings;
    for (const QString &url : qAsConst(m_urls))
        settings.insert(url, QString());
    const QByteArray text = QJsonDocument(settings).toJson(QJsonDocument::Indented);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString());
        return false;
    }
    m_dirty = false;
    return true;
}
