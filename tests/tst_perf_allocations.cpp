// The library's share of an emission that nothing claims, and of an event
// that no helper acts on, allocates nothing. A counting allocator wraps the
// C allocator of the whole process (Qt's containers and strings allocate
// through malloc, operator new does too), counting only on the test thread.

#include "HelperTestSession.h"
#include "TRVControlManager.h"
#include "TRVUserActionLog.h"

#include <QtCore/private/qobject_p.h>

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimerEvent>
#include <QtTest>

#include <cstddef>
#include <functional>

// A sanitizer brings its own allocator; wrapping glibc's under it breaks both.
#if defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) \
      || __has_feature(memory_sanitizer)
#    define USERLOG_SANITIZED 1
#  endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#  define USERLOG_SANITIZED 1
#endif

#if defined(__GLIBC__) && !defined(USERLOG_SANITIZED)
#  define USERLOG_COUNTING_ALLOCATOR 1

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *ptr, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *ptr);
}

namespace {
// Executable-local TLS: reading it never allocates.
thread_local bool countingOnThisThread = false;
thread_local long allocationCount = 0;

inline void countOne()
{
    if (countingOnThisThread)
        ++allocationCount;
}
} // namespace

extern "C" {
void *malloc(std::size_t size)
{
    countOne();
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    countOne();
    return __libc_calloc(count, size);
}

void *realloc(void *ptr, std::size_t size)
{
    countOne();
    return __libc_realloc(ptr, size);
}

void *memalign(std::size_t alignment, std::size_t size)
{
    countOne();
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    countOne();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size)
{
    countOne();
    void *ptr = __libc_memalign(alignment, size);
    if (!ptr)
        return 12;   // ENOMEM
    *result = ptr;
    return 0;
}

void free(void *ptr)
{
    __libc_free(ptr);
}
}
#endif

namespace {

// Allocations made by run() on this thread.
long allocationsDuring(const std::function<void()> &run)
{
#if defined(USERLOG_COUNTING_ALLOCATOR)
    allocationCount = 0;
    countingOnThisThread = true;
    run();
    countingOnThisThread = false;
    return allocationCount;
#else
    run();
    return -1;
#endif
}

// A plain object whose second signal has the absolute index of
// QAction::triggered(bool), so the claim check cannot stop at the index.
class QuietEmitter : public QObject
{
    Q_OBJECT
signals:
    void first(int value);
    void changed(int value);
};

// Only ever emitted in one row: its first emission fills the claim cache.
class FreshEmitter : public QObject
{
    Q_OBJECT
signals:
    void first(int value);
    void changed(int value);
};

class Receiver : public QObject
{
    Q_OBJECT
public slots:
    void onChanged(int value) { total += value; }

public:
    qint64 total = 0;
};

} // namespace

class tst_PerfAllocations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void counterSeesAllocationsInsideQt();
    void unclaimedEmissionsAllocateNothing_data();
    void unclaimedEmissionsAllocateNothing();
    void eventsNoHelperActsOnAllocateNothing_data();
    void eventsNoHelperActsOnAllocateNothing();

private:
    // The same delivery without the library: no filter, no callback set.
    long allocationsWithoutLibrary(const std::function<void()> &run);

    HelperTestSession *m_session = nullptr;
    QWidget *m_window = nullptr;
    QWidget *m_target = nullptr;
    QPushButton *m_hiddenButton = nullptr;
    QLineEdit *m_hiddenEdit = nullptr;
    QuietEmitter m_quiet;
    QuietEmitter m_heard;
    FreshEmitter m_fresh;
    Receiver m_receiver;
};

void tst_PerfAllocations::initTestCase()
{
#if !defined(USERLOG_COUNTING_ALLOCATOR)
    QSKIP("the counting allocator wraps glibc's allocator, without a sanitizer's");
#endif
    m_session = new HelperTestSession(QStringList());
    QVERIFY(m_session->manager());

    // A shown window of watched buttons and line edits.
    m_window = new QWidget;
    for (int i = 0; i < 50; ++i) {
        new QPushButton(QStringLiteral("button %1").arg(i), m_window);
        new QLineEdit(m_window);
    }
    m_target = new QWidget(m_window);
    m_target->setGeometry(0, 0, 40, 40);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    m_hiddenButton = new QPushButton(QStringLiteral("hidden"));
    m_hiddenEdit = new QLineEdit;
    connect(&m_heard, &QuietEmitter::changed, &m_receiver, &Receiver::onChanged);
}

void tst_PerfAllocations::cleanupTestCase()
{
    delete m_window;
    delete m_hiddenButton;
    delete m_hiddenEdit;
    delete m_session;
}

void tst_PerfAllocations::counterSeesAllocationsInsideQt()
{
    // Without this the zero counts below would prove nothing.
    const long counted = allocationsDuring([] {
        const QString text = QString::number(1234567890);
        QObject *object = new QObject;
        delete object;
        QVERIFY(!text.isEmpty());
    });
    QVERIFY2(counted >= 2, qPrintable(QString::number(counted)));
}

void tst_PerfAllocations::unclaimedEmissionsAllocateNothing_data()
{
    QTest::addColumn<QString>("emission");
    QTest::newRow("no receiver") << "quiet";
    QTest::newRow("one connected slot") << "heard";
    QTest::newRow("index no helper claims") << "first";
    QTest::newRow("first emission of its class") << "fresh";
    QTest::newRow("clicked(bool) of a hidden button") << "hidden-button";
    QTest::newRow("textChanged of a hidden line edit") << "hidden-edit";
}

void tst_PerfAllocations::unclaimedEmissionsAllocateNothing()
{
    QFETCH(QString, emission);
    std::function<void()> emitOnce;
    int i = 0;
    if (emission == QLatin1String("quiet"))
        emitOnce = [&] { emit m_quiet.changed(++i); };
    else if (emission == QLatin1String("heard"))
        emitOnce = [&] { emit m_heard.changed(++i); };
    else if (emission == QLatin1String("first"))
        emitOnce = [&] { emit m_quiet.first(++i); };
    else if (emission == QLatin1String("fresh"))
        emitOnce = [&] { emit m_fresh.changed(++i); };
    else if (emission == QLatin1String("hidden-button"))
        emitOnce = [&] { emit m_hiddenButton->clicked(++i & 1); };
    else
        emitOnce = [&] { emit m_hiddenEdit->textChanged(QString()); };

    // "fresh" is counted from its very first emission; the others after one
    // that may fill the claim cache.
    if (emission != QLatin1String("fresh"))
        emitOnce();
    const long allocations = allocationsDuring([&] {
        for (int n = 0; n < 1000; ++n)
            emitOnce();
    });
    QCOMPARE(allocations, 0L);
    QCOMPARE(m_session->emitted.size(), 0);
}

void tst_PerfAllocations::eventsNoHelperActsOnAllocateNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("mouse move") << int(QEvent::MouseMove);
    QTest::newRow("custom event") << int(QEvent::User + 17);
    QTest::newRow("timer event") << int(QEvent::Timer);
    QTest::newRow("host event that is no begin or end") << 5600;
}

void tst_PerfAllocations::eventsNoHelperActsOnAllocateNothing()
{
    QFETCH(int, type);
    QScopedPointer<QEvent> event;
    if (type == QEvent::MouseMove)
        event.reset(new QMouseEvent(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                                    Qt::NoButton, Qt::NoModifier));
    else if (type == QEvent::Timer)
        event.reset(new QTimerEvent(4711));
    else
        event.reset(new QEvent(static_cast<QEvent::Type>(type)));

    const auto deliver = [&] {
        for (int n = 0; n < 1000; ++n)
            QCoreApplication::sendEvent(m_target, event.data());
    };
    QCoreApplication::sendEvent(m_target, event.data());   // Qt's own first-use work
    const long withLibrary = allocationsDuring(deliver);
    const long withoutLibrary = allocationsWithoutLibrary(deliver);

    // The library's share is zero. Qt 5 alone allocates nothing here; Qt 6
    // allocates once for each mouse event it delivers itself.
    QCOMPARE(withLibrary - withoutLibrary, 0L);
}

long tst_PerfAllocations::allocationsWithoutLibrary(const std::function<void()> &run)
{
    TRVControlManager *manager = m_session->manager();
    QSignalSpyCallbackSet *set = qt_signal_spy_callback_set.loadAcquire();
    qApp->removeEventFilter(manager);
    qt_register_signal_spy_callbacks(nullptr);
    const long allocations = allocationsDuring(run);
    qt_register_signal_spy_callbacks(set);
    qApp->installEventFilter(manager);
    return allocations;
}

QTEST_MAIN(tst_PerfAllocations)
#include "tst_perf_allocations.moc"
