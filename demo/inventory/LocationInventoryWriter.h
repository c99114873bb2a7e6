#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

class ITRVUserActionLogService;

// Writes the settings author's inventory: every location the running
// program's user interface can produce, as a settings template (one JSON
// object, one member per url, each value empty). The names come from the
// library itself: its control manager's child "userlogLocationInventory",
// asked through the meta-object system (the library exports nothing for
// it). The file is refreshed while the program runs: once the events that
// show or activate windows and widgets are handled, when a control hides on
// its own, and once a second; it keeps every url
// seen since the program started (a caption renamed while it runs leaves
// both), and is replaced whole each time (written aside, then renamed).
class LocationInventoryWriter : public QObject
{
    Q_OBJECT
public:
    explicit LocationInventoryWriter(QObject *parent = nullptr);
    ~LocationInventoryWriter() override;

    // Call after init; false with errorString() when the library has no
    // inventory or the file cannot be written.
    bool start(ITRVUserActionLogService *service, const QString &path);
    // A last refresh and write; call before the service is deleted.
    void finish();

    QString errorString() const { return m_error; }
    int count() const { return m_urls.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();
    void refresh(bool waitForActivation);
    bool write();

    QPointer<QObject> m_manager;
    QPointer<QObject> m_inventory;
    QString m_path;
    QString m_error;
    QSet<QString> m_urls;
    bool m_dirty = true;
    bool m_scheduled = false;
    bool m_shownSinceRefresh = false;
    QTimer m_periodic;
};
