#pragma once

#include <QObject>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <functional>

class TRVMainForm;

// The scripted session: a list of user steps run one after another from
// timers. A step's "ready" test waits for what the previous step opened (a
// menu, a modal dialog); the timer of the next step is armed before a step
// runs, so steps keep coming while a step sits in a menu's or a dialog's own
// event loop.
class DemoSession : public QObject
{
    Q_OBJECT
public:
    using NamedActionReporter = std::function<void(const QString &name, const QJsonObject &data)>;

    DemoSession(TRVMainForm *window, const QString &priceFile, NamedActionReporter reportAction,
                QObject *parent = nullptr);

    void setStepDelay(int milliseconds) { m_delay = milliseconds; }
    void start();

signals:
    // All steps ran; the last one closed the main window.
    void finished();
    // A step's precondition never came true.
    void stalled(const QString &step);

private:
    struct Step
    {
        QString title;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void addStep(const QString &title, std::function<bool()> ready, std::function<void()> act);
    void buildSteps();
    void runNext();

    TRVMainForm *m_window;
    QString m_priceFile;
    NamedActionReporter m_reportAction;
    QVector<Step> m_steps;
    int m_next = 0;
    int m_waited = 0;
    int m_delay = 40;
};
