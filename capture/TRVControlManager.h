#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

// Hub of the capture engine: the application event filter, the control
// helpers, the signal hook, the current work window and function object, the
// operation chain and the pending records.
class TRVControlManager : public QObject
{
    Q_OBJECT
public:
    explicit TRVControlManager(QObject *parent = nullptr);
    ~TRVControlManager() override;

    // Installs the event filter, creates the helpers, fills the container
    // list and installs the signal hook; returns whether the hook is in.
    bool setUp();

    // A copy of the last window data read from the current work window.
    QJsonObject currentWindowData() const;
    // Delivery-time enrichment by the current function object's plugin.
    void dispatchLogData(const QString &location, QJsonObject &json);

signals:
    void sendUserActionLog(const QDateTime &beginTime, const QDateTime &endTime,
                           const QString &url, const QJsonObject &json);

private:
    QJsonObject m_cachedWindowData;
};
