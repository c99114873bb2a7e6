// Hot-path benchmarks of the user-action log library. Every signal emission
// and every event of the host passes through the library, so these measure
// the library's share of that cost as ratios against Qt alone and against
// Qt's signal-spy path with callbacks that do nothing, all in one run with
// the variants interleaved.

#include "BenchEnvironment.h"
#include "RatioTable.h"

#include "TRVFunctionDataPluginRegistry.h"
#include "TRVUserActionLog.h"
#include "TRVUserLogRecord.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if defined(_MSC_VER)
#  include <malloc.h>
// Has to be a macro: memory from alloca is released when the calling function returns, so a
// wrapper function would hand back a dead block.
#  define BENCH_ALLOCA _alloca
#else
#  include <alloca.h>
#  define BENCH_ALLOCA alloca
#endif

namespace {

using Hook = BenchEnvironment::Hook;

// Runs body with the stack moved down by another multiple of 16 bytes at
// each call, cycling through all offsets within a page. A single stack
// layout can make an emission up to half again as slow when Qt's stack
// slots alias the addresses of data just written (the size of the
// environment alone moves the stack that much), so every benchmark's
// repetitions sample many layouts and its median is over layouts.
template <class Body>
Q_NEVER_INLINE void atShiftedStack(Body &&body)
{
    static unsigned calls = 0;
    // 97 is odd and so shares no factor with 256, which makes the product visit all 256 slots
    // before it repeats: the shifts run 0, 1552, 3104, 560 and so on, below 4096. Wrap-around of
    // the counter does no harm, since its range is a multiple of 256.
    const std::size_t shift = 16 * ((calls++ * 97) % 256);
    // The extra 16 bytes keep the request above zero when the shift is 0. The block lasts until
    // this function returns, so body has to be called from here to run below it.
    void *pad = BENCH_ALLOCA(shift + 16);
    // Without this the compiler could drop the unused block, and the stack would not move.
    benchmark::DoNotOptimize(pad);
    body();
}

const auto &watchedCounts = benchWatchedCounts;
using HookVariant = BenchHookVariant;
const auto &hookVariants = benchHookVariants;

// One way of emitting a signal. The name becomes part of the benchmark names and the label is what
// the table prints.
struct EmissionKind
{
    const char *name;
    const char *label;
    // The indirect call is timed in every variant alike. As a constant on both sides of a
    // division, it pulls the ratios slightly towards 1.
    std::function<void(int)> emitOnce;
    // tableRows makes the same choice by comparing names, so a change here needs one there too, or
    // the table asks for a benchmark that was not registered.
    bool atHundred;   // also measured with 100 watched widgets
};

// The lambdas refer to the environment, not to its button or action, so those pointers are read at
// the moment of emission. The environment is a static object, which keeps copies of the lambdas
// valid after this function returns.
std::vector<EmissionKind> emissionKinds()
{
    BenchEnvironment &env = BenchEnvironment::instance();
    return {
        {"no-receiver", "unclaimed emission, no receiver",
         [&env](int i) { env.quietEmitter.emitChanged(i); }, true},
        {"unclaimed-index", "unclaimed emission, index nobody claims",
         [&env](int i) { env.quietEmitter.emitFirst(i); }, false},
        {"one-slot", "unclaimed emission, one connected slot",
         [&env](int i) { env.heardEmitter.emitChanged(i); }, true},
        {"hidden-clicked", "clicked(bool) of a hidden button",
         [&env](int i) { emit env.hiddenButton->clicked(i & 1); }, false},
        {"action-triggered", "QAction::triggered, no pending trigger",
         [&env](int i) { emit env.action->triggered(i & 1); }, false},
    };
}

// Registration and table both build their names here, which keeps the lookup in the reporter
// exact. An example is "emit/no-receiver/100/library".
std::string emissionName(const char *kind, int watched, const char *variant)
{
    return std::string("emit/") + kind + "/" + std::to_string(watched) + "/" + variant;
}

// Registers 36 benchmarks: two kinds at three watched counts and three kinds at two, each with
// three callback sets.
void registerEmissions()
{
    for (const EmissionKind &kind : emissionKinds()) {
        for (int watched : watchedCounts) {
            if (watched == 100 && !kind.atHundred)
                continue;
            for (const HookVariant &variant : hookVariants) {
                // Captured by value, because the lambda runs long after these loops, when the
                // vector from emissionKinds() is gone.
                const Hook hook = variant.hook;
                const auto emitOnce = kind.emitOnce;
                benchmark::RegisterBenchmark(
                    emissionName(kind.name, watched, variant.name).c_str(),
                    [hook, watched, emitOnce](benchmark::State &state) {
                        BenchEnvironment &env = BenchEnvironment::instance();
                        // Interleaving can put any other variant just before this one, so the
                        // state is requested on every call. The timer starts with the loop over
                        // state, which leaves the cost of switching, up to showing 10000 widgets,
                        // out of the result.
                        env.useWatched(watched);
                        env.useHook(hook);
                        atShiftedStack([&] {
                            int i = 0;
                            for (auto _ : state)
                                emitOnce(++i);
                        });
                    })
                    ->Unit(benchmark::kNanosecond);
            }
        }
    }
}

// Registers a pair for each event kind: "/qt" with neither filter nor hook, and "/library" with
// both. The 100 watched widgets are shown in both, so the pair differs only in the library's part.
void registerEvents()
{
    struct EventKind
    {
        const char *name;
        std::function<QEvent *()> make;
    };
    const EventKind kinds[] = {
        {"mouse-move",
         [] {
             // The position (5, 5) lies inside the 50 by 50 target widget.
             return new QMouseEvent(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                                    Qt::NoModifier);
         }},
        {"custom", [] { return new QEvent(static_cast<QEvent::Type>(QEvent::User + 17)); }},
    };
    for (const EventKind &kind : kinds) {
        for (bool library : {false, true}) {
            const auto make = kind.make;
            benchmark::RegisterBenchmark(
                (std::string("event/") + kind.name + (library ? "/library" : "/qt")).c_str(),
                [library, make](benchmark::State &state) {
                    BenchEnvironment &env = BenchEnvironment::instance();
                    // Must come before useFilter: when the count changes, useWatched installs the
                    // filter again, which would undo useFilter(false) for the "/qt" variant.
                    env.useWatched(100);
                    env.useFilter(library);
                    env.useHook(library ? Hook::Library : Hook::None);
                    // One event serves the whole loop, so allocating it is not timed. sendEvent
                    // does not take ownership, and the scoped pointer deletes the event when the
                    // run ends.
                    QScopedPointer<QEvent> event(make());
                    atShiftedStack([&] {
                        for (auto _ : state)
                            QCoreApplication::sendEvent(env.eventTarget, event.data());
                    });
                })
                ->Unit(benchmark::kNanosecond);
        }
    }
}

void registerService()
{
    benchmark::RegisterBenchmark("service/record-unconfigured", [](benchmark::State &state) {
        BenchEnvironment &env = BenchEnvironment::instance();
        env.useHook(Hook::Library);
        // Both times are fixed before the loop, so reading the clock is not measured and the
        // records all span 120 ms.
        const QDateTime begin = QDateTime::currentDateTime();
        const QDateTime end = begin.addMSecs(120);
        const QString url = BenchEnvironment::unconfiguredUrl();
        for (auto _ : state) {
            // Built anew in the loop, so its cost is part of the time per call. The configured
            // benchmark does the same, which keeps their ratio comparable.
            QJsonObject data{{QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger")}};
            env.service->recordAction(begin, end, url, data);
            benchmark::DoNotOptimize(data);
        }
    })->Unit(benchmark::kNanosecond);

    benchmark::RegisterBenchmark("service/record-configured", [](benchmark::State &state) {
        BenchEnvironment &env = BenchEnvironment::instance();
        env.useHook(Hook::Library);
        const QDateTime begin = QDateTime::currentDateTime();
        const QDateTime end = begin.addMSecs(120);
        const QString url = BenchEnvironment::configuredUrl();
        // The sink's counter runs on through the whole process, so only the difference over this
        // call says what the loop delivered.
        const qint64 before = env.sink.calls;
        for (auto _ : state) {
            QJsonObject data{{QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger")}};
            env.service->recordAction(begin, end, url, data);
            benchmark::DoNotOptimize(data);
        }
        // Requires exactly one record per iteration by the time the loop ends; a dropped, doubled
        // or late one marks the run as failed. The reporter then ignores its time, so a fast path
        // that delivers nothing cannot pass as a good result.
        if (env.sink.calls - before != static_cast<qint64>(state.iterations()))
            state.SkipWithError("the configured url was not delivered");
    })->Unit(benchmark::kNanosecond);

    benchmark::RegisterBenchmark("service/plugin-dispatch-ribbon", [](benchmark::State &state) {
        BenchEnvironment::instance().useHook(Hook::Library);
        // Filled once outside the loop. Each iteration dispatches a copy, so changes made to one
        // record do not carry over to the next, and the time includes that copy.
        TRVUserLogRecord prototype;
        prototype.stepLocation = BenchEnvironment::configuredUrl();
        prototype.location = prototype.stepLocation;
        prototype.rawLocation = prototype.location;
        prototype.data.insert(QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger"));
        TRVFunctionDataPluginRegistry &registry = TRVFunctionDataPluginRegistry::instance();
        for (auto _ : state) {
            TRVUserLogRecord record = prototype;
            registry.dispatch(nullptr, record);
            benchmark::DoNotOptimize(record);
        }
    })->Unit(benchmark::kNanosecond);
}

// Describes the table from top to bottom. A row with an empty numerator is a heading, one with an
// empty denominator shows a time only, and a target of 0 shows a ratio without judging it.
std::vector<RatioRow> tableRows()
{
    std::vector<RatioRow> rows;
    const std::vector<EmissionKind> kinds = emissionKinds();
    // An unknown name is returned as it is, so a mistyped kind shows up in the table under that
    // name.
    auto kindLabel = [&kinds](const char *name) {
        for (const EmissionKind &kind : kinds) {
            if (std::strcmp(kind.name, name) == 0)
                return std::string(kind.label);
        }
        return std::string(name);
    };

    rows.push_back({"Emissions: library / do-nothing callback set", "", "", 0});
    // Limits against the do-nothing set: 1.30 allows the library 30 percent more time than empty
    // callbacks. The action-triggered ratio is printed but has no limit.
    const struct { const char *kind; double target; } againstFloor[] = {
        {"no-receiver", 1.30}, {"unclaimed-index", 1.30}, {"one-slot", 1.15},
        {"hidden-clicked", 1.30}, {"action-triggered", 0},
    };
    for (const auto &entry : againstFloor) {
        for (int watched : watchedCounts) {
            // Only these two kinds are registered with 100 watched widgets. The section therefore
            // has 12 rows, five kinds at 0 and 10000 plus two at 100.
            if (watched == 100 && std::strcmp(entry.kind, "no-receiver") != 0
                && std::strcmp(entry.kind, "one-slot") != 0)
                continue;
            rows.push_back({"  " + kindLabel(entry.kind) + ", " + std::to_string(watched) + " watched",
                            emissionName(entry.kind, watched, "library"),
                            emissionName(entry.kind, watched, "nothing"), entry.target});
        }
    }

    rows.push_back({"Emissions: library with 10000 watched / with 0 watched", "", "", 0});
    // Both sides use the library's hook, so the ratio shows whether an emission gets dearer as
    // more widgets are watched; up to 10 percent is accepted.
    for (const EmissionKind &kind : kinds) {
        rows.push_back({"  " + std::string(kind.label), emissionName(kind.name, 10000, "library"),
                        emissionName(kind.name, 0, "library"), 1.10});
    }

    rows.push_back({"Emissions: do-nothing callback set / Qt alone (the floor's own cost)", "", "", 0});
    for (const char *kind : {"no-receiver", "one-slot"}) {
        rows.push_back({"  " + kindLabel(kind) + ", 0 watched", emissionName(kind, 0, "nothing"),
                        emissionName(kind, 0, "qt"), 0});
    }

    rows.push_back({"Event delivery to a widget: library filter / Qt alone", "", "", 0});
    rows.push_back({"  mouse move", "event/mouse-move/library", "event/mouse-move/qt", 1.5});
    rows.push_back({"  custom event", "event/custom/library", "event/custom/qt", 1.5});

    rows.push_back({"Service (time per call; ratio against the unconfigured url)", "", "", 0});
    rows.push_back({"  recordAction, unconfigured url", "service/record-unconfigured", "", 0});
    // Dividing by the unconfigured call shows how much more a record costs when it is delivered to
    // the sink.
    rows.push_back({"  recordAction, configured url, project database, window data",
                    "service/record-configured", "service/record-unconfigured", 0});
    rows.push_back({"  plugin dispatch, ribbon command location", "service/plugin-dispatch-ribbon", "", 0});
    return rows;
}

// Compares only the beginning of an argument, so "--benchmark_repetitions=5" is found by its name
// without the value. A longer flag that starts with the same text matches as well.
bool hasFlag(int argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before the QApplication is constructed, which is when Qt picks its platform
    // plugin. A value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The library's trace and delivery lines would measure the debug stream.
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.trace=false\nuserlog.delivery=false"));

    // Defaults for one comparable run: many short repetitions, interleaved,
    // so drifts of the machine touch every variant alike.
    std::vector<std::string> defaults;
    if (!hasFlag(argc, argv, "--benchmark_repetitions"))
        defaults.push_back("--benchmark_repetitions=25");
    if (!hasFlag(argc, argv, "--benchmark_min_time"))
        defaults.push_back("--benchmark_min_time=0.04");
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        defaults.push_back("--benchmark_enable_random_interleaving=true");
    // argv + argc stops short of the terminating null, so the defaults can be appended and a new
    // null added after them.
    std::vector<char *> arguments(argv, argv + argc);
    // The pointers lead into the strings of defaults, which must stay alive and must not grow from
    // here on, since a reallocation would move the characters.
    for (std::string &flag : defaults)
        arguments.push_back(&flag[0]);
    // Taken before the null is added: a bare program name with three defaults gives 4.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // Takes out the flags it recognises and lowers count, so what remains beyond the program name
    // is unknown and ends the program with code 2.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    BenchEnvironment &env = BenchEnvironment::instance();
    // Must precede the runs, because the registered lambdas use the service, widgets and action it
    // creates. Registration itself only stores them.
    env.setUp();
    registerEmissions();
    registerEvents();
    registerService();

    RatioTableReporter reporter(tableRows());
    // Calls the reporter's Finalize before it returns, so allTargetsMet below has its final value.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int watched[3] = {};
    // Asked after the timed runs and before tearDown, while the service still exists, to show that
    // the three states really differed in what was watched.
    for (int i = 0; i < 3; ++i) {
        env.useWatched(watchedCounts[i]);
        watched[i] = env.watchedByLibrary();
    }
    env.tearDown();
    std::printf("Widgets the library watched in the 0, 100 and 10000 states: %d, %d, %d.\n",
                watched[0], watched[1], watched[2]);
    benchmark::Shutdown();
    // A missed target gives exit code 1, so a calling script can tell it from success and from the
    // 2 for bad arguments.
    return reporter.allTargetsMet() ? 0 : 1;
}
