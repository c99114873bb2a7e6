#pragma once

#include "BenchHost.h"

#include <QJsonObject>
#include <QScopedPointer>
#include <QTemporaryDir>

class QAction;
class QPushButton;
class QWidget;
class TRVUserActionLog;
class TestWorkWindow;
struct QSignalSpyCallbackSet;

// The process state the benchmarks switch between: which signal-spy
// callback set Qt calls, whether the library's application filter sees the
// events, and how many shown widgets the library watches. The library is
// initialised once, as a host does; the variants only swap Qt's callback set
// and the filter, so every benchmark run sees the same library state.
// Each switch is made lazily, outside the timed loops.
class BenchEnvironment
{
public:
    enum class Hook { None, DoNothing, Library };

    static BenchEnvironment &instance();

    void setUp();
    void tearDown();

    void useHook(Hook hook);
    void useFilter(bool installed);
    // 0, 100 or 10000 shown push buttons and line edits.
    void useWatched(int count);
    int watchedByLibrary() const;

    BenchEmitter quietEmitter;       // "changed" has no receiver
    BenchEmitter heardEmitter;       // "changed" has one slot
    BenchReceiver receiver;
    QPushButton *hiddenButton = nullptr;
    QAction *action = nullptr;
    QWidget *eventTarget = nullptr;  // a plain widget inside a shown window
    TRVUserActionLog *service = nullptr;
    BenchLogSink sink;

    static QString configuredUrl();
    static QString unconfiguredUrl();

private:
    BenchEnvironment() = default;
    QWidget *makeWidgetSet(int count);

    QTemporaryDir m_dir;
    QSignalSpyCallbackSet *m_librarySet = nullptr;
    Hook m_hook = Hook::Library;
    bool m_filter = true;
    int m_watched = 0;
    QWidget *m_small = nullptr;
    QWidget *m_large = nullptr;
    QWidget *m_eventWindow = nullptr;
    TestWorkWindow *m_workWindow = nullptr;
};

// The states every benchmark program compares: the watched-widget counts and
// the callback sets, each with the name its table column carries.
const int benchWatchedCounts[] = {0, 100, 10000};

struct BenchHookVariant
{
    BenchEnvironment::Hook hook;
    const char *name;
};

const BenchHookVariant benchHookVariants[] = {
    {BenchEnvironment::Hook::None, "qt"},
    {BenchEnvironment::Hook::DoNothing, "nothing"},
    {BenchEnvironment::Hook::Library, "library"},
};
