// The hot paths of the user-action log library, run under callgrind so that
// their cost is counted in instructions. Every measurement zeroes the
// counters, runs one operation in a loop and dumps the counters under a
// name ("op=NAME n=COUNT"); bench/icount/icount.py runs this program, reads
// the dumps and prints the table. Each operation is counted at two loop
// lengths after a warm-up, and the difference divided by the difference of
// the lengths is its cost per operation: what the loop's entry and the
// counter requests cost drops out.
//
// Outside valgrind the program runs the same loops and dumps nothing, which
// makes it a quick check that every operation still runs.

#include "BenchEnvironment.h"

#include "TRVUserActionLog.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeZone>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Hook = BenchEnvironment::Hook;

constexpr int warmUp = 64;
constexpr int shortRun = 100;
constexpr int longRun = 1100;
constexpr int serviceShortRun = 10;
constexpr int serviceLongRun = 60;

// Counts body(i) for i in [0, count) under the name; the loop is compiled
// once per operation, so every variant of one operation runs the same code.
template <class Body>
Q_NEVER_INLINE void countLoop(const std::string &name, int count, Body &body)
{
    const std::string label = "op=" + name + " n=" + std::to_string(count);
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < count; ++i)
        body(i);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
}

template <class Body>
void count(const std::string &name, Body body, int shortCount = shortRun, int longCount = longRun)
{
    for (int i = 0; i < warmUp; ++i)
        body(i);
    countLoop(name, shortCount, body);
    countLoop(name, longCount, body);
}

const auto &watchedCounts = benchWatchedCounts;
using HookVariant = BenchHookVariant;
const auto &hookVariants = benchHookVariants;

template <class Emit>
void countEmission(const char *kind, Emit emitOnce)
{
    BenchEnvironment &env = BenchEnvironment::instance();
    for (int watched : watchedCounts) {
        env.useWatched(watched);
        for (const HookVariant &variant : hookVariants) {
            env.useHook(variant.hook);
            count(std::string("emit/") + kind + "/" + std::to_string(watched) + "/" + variant.name,
                  emitOnce);
        }
    }
    env.useHook(Hook::Library);
}

void countEmissions()
{
    BenchEnvironment &env = BenchEnvironment::instance();
    countEmission("no-receiver", [&env](int i) { env.quietEmitter.emitChanged(i); });
    countEmission("one-slot", [&env](int i) { env.heardEmitter.emitChanged(i); });
    countEmission("unclaimed-index", [&env](int i) { env.quietEmitter.emitFirst(i); });
    countEmission("hidden-clicked", [&env](int i) { emit env.hiddenButton->clicked(i & 1); });
    countEmission("action-triggered", [&env](int i) { emit env.action->triggered(i & 1); });
}

template <class MakeEvent>
void countEvent(const char *kind, MakeEvent make)
{
    BenchEnvironment &env = BenchEnvironment::instance();
    QScopedPointer<QEvent> event(make());
    QEvent *sent = event.data();
    QWidget *target = env.eventTarget;
    env.useWatched(100);
    for (bool library : {false, true}) {
        env.useFilter(library);
        env.useHook(library ? Hook::Library : Hook::None);
        count(std::string("event/") + kind + (library ? "/library" : "/qt"),
              [target, sent](int) { QCoreApplication::sendEvent(target, sent); });
    }
    env.useFilter(true);
    env.useHook(Hook::Library);
}

void countEvents()
{
    countEvent("mouse-move", [] {
        return new QMouseEvent(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
    });
    countEvent("custom", [] { return new QEvent(static_cast<QEvent::Type>(QEvent::User + 17)); });
}

void countService()
{
    BenchEnvironment &env = BenchEnvironment::instance();
    env.useHook(Hook::Library);
    // Fixed times: the record's texts, and so their cost, are the same at every run.
    const QDateTime begin(QDate(2026, 3, 2), QTime(9, 30, 15), QTimeZone::utc());
    const QDateTime end = begin.addMSecs(120);
    for (const bool configured : {false, true}) {
        const QString url = configured ? BenchEnvironment::configuredUrl()
                                       : BenchEnvironment::unconfiguredUrl();
        const qint64 before = env.sink.calls;
        count(std::string("service/record-") + (configured ? "configured" : "unconfigured"),
              [&](int) {
                  QJsonObject data{{QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger")}};
                  env.service->recordAction(begin, end, url, data);
              },
              serviceShortRun, serviceLongRun);
        const qint64 delivered = env.sink.calls - before;
        const qint64 expected = configured ? warmUp + serviceShortRun + serviceLongRun : 0;
        if (delivered != expected) {
            std::fprintf(stderr, "userlog-icount-hotpaths: %lld records delivered for the %s url, "
                                 "%lld expected\n",
                         static_cast<long long>(delivered), configured ? "configured" : "unconfigured",
                         static_cast<long long>(expected));
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The library's trace and delivery lines would count the debug stream.
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.trace=false\nuserlog.delivery=false"));

    BenchEnvironment &env = BenchEnvironment::instance();
    env.setUp();
    countEmissions();
    countEvents();
    countService();

    int watched[3] = {};
    for (int i = 0; i < 3; ++i) {
        env.useWatched(watchedCounts[i]);
        watched[i] = env.watchedByLibrary();
    }
    env.tearDown();
    std::printf("watched %d %d %d\n", watched[0], watched[1], watched[2]);
    return 0;
}
