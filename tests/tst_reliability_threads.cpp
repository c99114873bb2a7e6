// Worker threads emitting signals at a high rate while the GUI thread works:
// direct and queued connections, timers in worker threads, threads that start
// and finish, and claimed signals of GUI widgets emitted from other threads.
// The library must touch nothing off the GUI thread, and what the GUI thread
// logs must be exactly what the same script logs without the workers.

#include "SpyCallbackState.h"
#include "ReliabilityScript.h"
#include "ReliabilitySession.h"
#include "TRVSignalDispatch.h"
#include "TestLogSink.h"

#include <QtCore/private/qobject_p.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Shared between the threads; atomics only, so the counters themselves race with nothing.
struct Load
{
    std::atomic<bool> stop{false};
    // While set, the emitting threads wait at their next emission.
    std::atomic<bool> hold{false};
    std::atomic<int> held{0};
    std::atomic<long> directEmissions{0};
    std::atomic<long> directSlotCalls{0};
    std::atomic<long> queuedEmissions{0};
    std::atomic<long> queuedInFlight{0};
    std::atomic<long> timerTicks{0};
    std::atomic<long> threadsStarted{0};
    std::atomic<long> threadsFinished{0};
    std::atomic<long> widgetEmissions{0};
};

// Where an emitting thread waits while the GUI thread holds the load.
void pauseWhileHeld(Load *load)
{
    if (!load->hold.load())
        return;
    ++load->held;
    while (load->hold.load() && !load->stop.load())
        QThread::yieldCurrentThread();
    --load->held;
}

// Keeps the GUI thread's event queue bounded: workers post no more queued
// calls while this many are waiting.
constexpr long maxQueuedInFlight = 200;

class WorkerEmitter : public QObject
{
    Q_OBJECT
signals:
    void direct(int value);
    void nested(int value);
    void queued(int value);
};

// Lives in the GUI thread and receives the queued calls.
class GuiReceiver : public QObject
{
    Q_OBJECT
public:
    explicit GuiReceiver(Load *load) : m_load(load) {}

    std::atomic<long> queuedCalls{0};
    std::atomic<long> ghostClicks{0};
    std::atomic<long> offGuiThread{0};

public slots:
    void onQueued(int)
    {
        check();
        ++queuedCalls;
        --m_load->queuedInFlight;
    }
    void onGhostClicked()
    {
        check();
        ++ghostClicks;
        --m_load->queuedInFlight;
    }

private:
    void check()
    {
        if (QThread::currentThread() != thread())
            ++offGuiThread;
    }
    Load *m_load;
};

// Emits in a tight loop without an event loop: direct connections whose slot
// emits a nested signal, queued calls to the GUI thread, and the clicked
// signal of two watched buttons of the GUI thread.
class TightLoopThread : public QThread
{
public:
    TightLoopThread(Load *load, GuiReceiver *receiver, QPushButton *save, QPushButton *ghost)
        : m_load(load), m_receiver(receiver), m_save(save), m_ghost(ghost) {}

protected:
    void run() override
    {
        WorkerEmitter emitter;
        Load *load = m_load;
        QObject::connect(&emitter, &WorkerEmitter::direct, &emitter, [load, &emitter](int value) {
            ++load->directSlotCalls;
            emit emitter.nested(value);
        }, Qt::DirectConnection);
        QObject::connect(&emitter, &WorkerEmitter::queued, m_receiver, &GuiReceiver::onQueued);
        for (int round = 0; !m_load->stop.load(); ++round) {
            pauseWhileHeld(m_load);
            for (int i = 0; i < 100; ++i) {
                emit emitter.direct(i);
                ++m_load->directEmissions;
            }
            // Nothing is connected to this button's clicked: only the
            // library's hook sees the emission, on the wrong thread.
            emit m_save->clicked(false);
            ++m_load->widgetEmissions;
            if (m_load->queuedInFlight.load() < maxQueuedInFlight) {
                m_load->queuedInFlight += 2;
                emit emitter.queued(round);
                emit m_ghost->clicked(false);
                m_load->queuedEmissions += 2;
                ++m_load->widgetEmissions;
            } else {
                QThread::yieldCurrentThread();
            }
        }
    }

private:
    Load *m_load;
    GuiReceiver *m_receiver;
    QPushButton *m_save;
    QPushButton *m_ghost;
};

// Timers in a worker thread's own event loop.
class TimerThread : public QThread
{
public:
    TimerThread(Load *load, GuiReceiver *receiver) : m_load(load), m_receiver(receiver) {}

protected:
    void run() override
    {
        WorkerEmitter emitter;
        Load *load = m_load;
        QObject::connect(&emitter, &WorkerEmitter::queued, m_receiver, &GuiReceiver::onQueued);
        QTimer fast;
        fast.setInterval(0);
        QObject::connect(&fast, &QTimer::timeout, &emitter, [load, &emitter] {
            pauseWhileHeld(load);
            ++load->timerTicks;
            emit emitter.direct(1);
            ++load->directEmissions;
        }, Qt::DirectConnection);
        QTimer slow;
        slow.setInterval(1);
        QObject::connect(&slow, &QTimer::timeout, &emitter, [load, &emitter] {
            pauseWhileHeld(load);
            ++load->timerTicks;
            if (load->queuedInFlight.load() < maxQueuedInFlight) {
                ++load->queuedInFlight;
                emit emitter.queued(2);
                ++load->queuedEmissions;
            }
        }, Qt::DirectConnection);
        QTimer stopCheck;
        stopCheck.setInterval(5);
        QObject::connect(&stopCheck, &QTimer::timeout, &emitter, [this] {
            if (m_load->stop.load())
                quit();
        }, Qt::DirectConnection);
        fast.start();
        slow.start();
        stopCheck.start();
        exec();
    }

private:
    Load *m_load;
    GuiReceiver *m_receiver;
};

// Starts and finishes short-lived threads one after another, so that
// QThread::started and finished are emitted all the time.
class ChurnThread : public QThread
{
public:
    explicit ChurnThread(Load *load) : m_load(load) {}

protected:
    void run() override
    {
        Load *load = m_load;
        while (!m_load->stop.load()) {
            pauseWhileHeld(load);
            std::unique_ptr<QThread> child(QThread::create([load] {
                WorkerEmitter emitter;
                QObject::connect(&emitter, &WorkerEmitter::direct, &emitter, [load] {
                    ++load->directSlotCalls;
                }, Qt::DirectConnection);
                for (int i = 0; i < 10; ++i)
                    emit emitter.direct(i);
                load->directEmissions += 10;
            }));
            QObject::connect(child.get(), &QThread::started, child.get(), [load] {
                ++load->threadsStarted;
            }, Qt::DirectConnection);
            QObject::connect(child.get(), &QThread::finished, child.get(), [load] {
                ++load->threadsFinished;
            }, Qt::DirectConnection);
            child->start();
            child->wait();
        }
    }

private:
    Load *m_load;
};

// Every kind of load at once, started and stopped from the GUI thread.
class Workers
{
public:
    Workers(Load *load, GuiReceiver *receiver, QPushButton *save, QPushButton *ghost)
        : m_load(load)
    {
        const int tight = qBound(1, QThread::idealThreadCount() / 4, 3);
        for (int i = 0; i < tight; ++i)
            m_threads.emplace_back(new TightLoopThread(load, receiver, save, ghost));
        m_threads.emplace_back(new TimerThread(load, receiver));
        m_threads.emplace_back(new ChurnThread(load));
        // Emitted from the tight loops, received in the GUI thread.
        QObject::connect(ghost, &QPushButton::clicked, receiver, &GuiReceiver::onGhostClicked);
        for (auto &thread : m_threads) {
            // Emitted by the worker itself, received in the GUI thread.
            QObject::connect(thread.get(), &QThread::finished, receiver, [this] { ++finishedSeen; });
            thread->start();
        }
    }

    ~Workers() { stop(); }

    // Waits until every kind of load has shown up.
    bool running()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (m_load->directEmissions > 0 && m_load->timerTicks > 0
                && m_load->threadsFinished > 0 && m_load->widgetEmissions > 0)
                return true;
            QTest::qWait(5);
        }
        return false;
    }

    // Stops every emitting thread at its next emission; false when they
    // did not all get there in time.
    bool hold()
    {
        m_load->hold = true;
        QElapsedTimer timer;
        timer.start();
        while (m_load->held.load() < int(m_threads.size())) {
            if (timer.elapsed() > 10000)
                return false;
            QThread::yieldCurrentThread();
        }
        return true;
    }
    void release() { m_load->hold = false; }

    bool stop()
    {
        m_load->stop = true;
        bool all = true;
        for (auto &thread : m_threads)
            all = thread->wait(30000) && all;
        return all;
    }

    int threadCount() const { return int(m_threads.size()); }

    int finishedSeen = 0;

private:
    Load *m_load;
    std::vector<std::unique_ptr<QThread>> m_threads;
};

// A delivered record without its wall-clock fields, which differ from run to run.
QList<QJsonObject> timeless(const QList<TestLogSink::Call> &calls, int from)
{
    QList<QJsonObject> records;
    for (int i = from; i < calls.size(); ++i) {
        QJsonObject record = calls.at(i).json();
        record.remove(QStringLiteral("trigertime"));
        record.remove(QStringLiteral("duration"));
        record.insert(QStringLiteral("url"), calls.at(i).url);
        records.append(record);
    }
    return records;
}

// Runs one cycle of the script and returns what it delivered.
QList<QJsonObject> runCycle(ReliabilityScript &script, TestLogSink &sink, QStringList *expected)
{
    const int from = sink.calls.size();
    for (int step = 0; step < ReliabilityScript::stepsPerCycle(); ++step)
        expected->append(script.perform(step));
    return timeless(sink.calls, from);
}

QStringList urlsOf(const QList<QJsonObject> &records)
{
    QStringList urls;
    for (const QJsonObject &record : records)
        urls.append(record.value(QStringLiteral("url")).toString());
    return urls;
}

} // namespace

class tst_ReliabilityThreads : public QObject
{
    Q_OBJECT

private slots:
    void guiRecordsUnchangedByWorkerLoad();
    void servicesComeAndGoUnderWorkerLoad();
};

void tst_ReliabilityThreads::guiRecordsUnchangedByWorkerLoad()
{
    TestLogSink sink;
    ReliabilitySession session(&sink, ReliabilityScript::configuredLocations());
    ReliabilityScript script;
    QVERIFY(script.show());

    // The same script alone, twice: the second cycle is the reference.
    QStringList expected;
    runCycle(script, sink, &expected);
    expected.clear();
    const QList<QJsonObject> reference = runCycle(script, sink, &expected);
    QCOMPARE(urlsOf(reference), expected);
    QVERIFY(session.idle());

    int cycles = 0;
    {
        Load load;
        GuiReceiver receiver(&load);
        Workers workers(&load, &receiver, script.saveButton(), script.ghostButton());
        QVERIFY(workers.running());

        QElapsedTimer timer;
        timer.start();
        while (cycles < 3 || timer.elapsed() < 3000) {
            QStringList cycleExpected;
            const QList<QJsonObject> delivered = runCycle(script, sink, &cycleExpected);
            QCOMPARE(delivered, reference);
            ++cycles;
        }
        QVERIFY(workers.stop());
        // Let the queued calls and finished signals arrive.
        QTRY_COMPARE(workers.finishedSeen, workers.threadCount());
        QTRY_COMPARE(load.queuedInFlight.load(), 0L);

        QCOMPARE(receiver.offGuiThread.load(), 0L);
        QVERIFY(receiver.queuedCalls > 0);
        QVERIFY(receiver.ghostClicks > 0);
        // The load was real, not a few stray emissions.
        QVERIFY2(load.directEmissions > 10000, qPrintable(QString::number(load.directEmissions)));
        QVERIFY(load.directSlotCalls > 0);
        QVERIFY(load.timerTicks > 10);
        QVERIFY(load.threadsFinished > 10);
        QCOMPARE(load.threadsStarted.load(), load.threadsFinished.load());
        qInfo("%d cycles beside %ld worker emissions, %ld timer ticks, %ld threads", cycles,
              long(load.directEmissions + load.widgetEmissions + load.queuedEmissions),
              long(load.timerTicks), long(load.threadsFinished));
    }
    QVERIFY(session.idle());

    // The ghost button was clicked only from other threads: no record.
    QCOMPARE(sink.calls.size(), reference.size() * (cycles + 2));
}

void tst_ReliabilityThreads::servicesComeAndGoUnderWorkerLoad()
{
    // Services created, used and deleted again and again while other threads
    // keep emitting. Qt 5.15 loads the registered callback set anew at each
    // callback of an emission, so the hook must never leave the registration
    // null under a running emission of another thread.
    ReliabilityScript loadScript;
    Load load;
    GuiReceiver receiver(&load);
    Workers workers(&load, &receiver, loadScript.saveButton(), loadScript.ghostButton());
    QVERIFY(workers.running());

    QElapsedTimer timer;
    timer.start();
    int services = 0;
    while (services < 5 || timer.elapsed() < 1500) {
        TestLogSink sink;
        {
            ReliabilitySession session(&sink, ReliabilityScript::configuredLocations());
            ReliabilityScript script;
            QVERIFY(script.show());
            QStringList expected = script.perform(0);
            expected += script.perform(2);
            QCOMPARE(sink.calls.size(), expected.size());
            for (int i = 0; i < expected.size(); ++i)
                QCOMPARE(sink.calls.at(i).url, expected.at(i));
            QVERIFY(session.idle());
        }
        QVERIFY(!spyCallbacksActive());
        ++services;
    }
    QVERIFY(workers.stop());
    QTRY_COMPARE(workers.finishedSeen, workers.threadCount());
    QTRY_COMPARE(load.queuedInFlight.load(), 0L);
    QCOMPARE(receiver.offGuiThread.load(), 0L);
    QCOMPARE(TRVSignalDispatch::depth(), 0);
}

QTEST_MAIN(tst_ReliabilityThreads)
#include "tst_reliability_threads.moc"
