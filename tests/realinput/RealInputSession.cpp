/*
 * Drives one real program on a private X display and reads back what it did. startDisplay comes
 * first, because it puts DISPLAY into m_env, the environment that openbox, xdotool and the
 * launched program share; launch then starts the program with the probe and the library. From
 * there data passes through files in m_dir: probe.json says where things are, the lookups turn it
 * into entries, and the mouse methods turn entries into xdotool commands. program.log and
 * records.jsonl bring the captured actions back. Steps report failure by returning false or an
 * empty value, and the first reason given to fail stays in m_failure.
 */
#include "RealInputSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QTest>

namespace {

// Every wait polls at this pace; the limits are generous, never the pace.
constexpr int pollMs = 50;

// The condition is tested before the clock, so it runs at least once, even with a limit of 0. The
// limit is looked at only between tests: a condition that itself blocks, such as one that runs
// xdotool, can overrun it.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // qWait keeps the event loop running, which lets QProcess notice that a child has ended; a
        // plain sleep would leave waitForExit looking at an old state.
        QTest::qWait(pollMs);
    }
    return true;
}

} // namespace

RealInputSession::RealInputSession()
    : m_env(QProcessEnvironment::systemEnvironment())
{
    // The program's home and run-time files stay in this session's folder.
    m_env.insert(QStringLiteral("HOME"), m_dir.path());
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    // Inherited rules could switch off the log category whose lines captured() reads.
    m_env.remove(QStringLiteral("QT_LOGGING_RULES"));
    // Only launch sets a preload, in its own copy of the environment, so openbox and xdotool run
    // without one.
    m_env.remove(QStringLiteral("LD_PRELOAD"));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QString());
    m_env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
}

// Ends the processes in the reverse of their start order, so the clients go before the X server
// they are connected to. This body runs before the members are destroyed, so the processes are
// stopped before m_dir removes the folder they write to.
RealInputSession::~RealInputSession()
{
    for (std::unique_ptr<QProcess> *process : {&m_program, &m_wm, &m_xvfb}) {
        if (*process && (*process)->state() != QProcess::NotRunning) {
            (*process)->kill();
            (*process)->waitForFinished(10000);
        }
    }
}

// Returns false so that callers can write "step || fail(reason)" as their result. Only the first
// reason is kept: when an inner method has already failed, the outer method's message is dropped.
bool RealInputSession::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    return false;
}

bool RealInputSession::startDisplay()
{
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // Xvfb picks a free display and writes its number to fd 3 once it
    // accepts clients.
    const QString displayFile = m_dir.filePath(QStringLiteral("display"));
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_xvfb->setStandardOutputFile(m_dir.filePath(QStringLiteral("xvfb.log")));
    // The exec replaces the shell with Xvfb, so the kill in the destructor reaches the server
    // itself. The file name travels as $1, the argument after the second "sh" (which is $0), and
    // needs no quoting inside the script.
    m_xvfb->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp 3>\"$1\" 2>/dev/null"),
                   QStringLiteral("sh"), displayFile});
    QString display;
    if (!waitUntil([&] {
            QFile file(displayFile);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            display = QString::fromLatin1(file.readAll()).trimmed();
            // The shell creates the file before Xvfb has written to it, so an empty file means the
            // server is not ready yet.
            return !display.isEmpty();
        }, 30000))
        return fail(QStringLiteral("Xvfb did not start"));
    // A file holding "7" and a newline gives ":7". This must come before openbox starts and before
    // the first run(), since both take their display from m_env.
    m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + display);

    m_wm = std::make_unique<QProcess>();
    m_wm->setProcessEnvironment(m_env);
    m_wm->setStandardOutputFile(m_dir.filePath(QStringLiteral("openbox.log")));
    m_wm->setStandardErrorFile(m_dir.filePath(QStringLiteral("openbox.log")), QIODevice::Append);
    m_wm->start(QStringLiteral("openbox"),
                {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                 QStringLiteral(USERLOG_REALINPUT_DIR "/openbox-rc.xml")});
    // The window manager is up once it announces its desktops.
    if (!waitUntil([&] { return run(QStringLiteral("xdotool"), {QStringLiteral("get_num_desktops")}); },
                   30000))
        return fail(QStringLiteral("openbox did not start"));
    return true;
}

// Needs a successful startDisplay: before that, m_env still holds whatever DISPLAY the test itself
// inherited, and the program would open there. True means that userlog-run has started, not that
// the program shows a window; the waits for entries tell that.
bool RealInputSession::launch(const QString &program, const QByteArray &settings, const QStringList &args)
{
    QFile settingsFile(m_dir.filePath(QStringLiteral("settings.json")));
    if (!settingsFile.open(QIODevice::WriteOnly) || settingsFile.write(settings) != settings.size())
        return fail(QStringLiteral("cannot write the settings"));
    // Closing writes out what is still buffered, so userlog-run finds the complete settings when
    // it opens the file.
    settingsFile.close();

    // A copy, so that the preload and the probe's file name reach the program but not the tools
    // started with m_env.
    QProcessEnvironment env = m_env;
    // USERLOG_BUILD_DIR set for the suite points userlog-run at another
    // build of the library (to compare builds); this tree's by default.
    if (!env.contains(QStringLiteral("USERLOG_BUILD_DIR")))
        env.insert(QStringLiteral("USERLOG_BUILD_DIR"), QStringLiteral(USERLOG_BUILD_DIR));
    env.insert(QStringLiteral("USERLOG_PROBE_FILE"), m_dir.filePath(QStringLiteral("probe.json")));
    // The caller's preload: userlog-run must keep it in front of its own.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(USERLOG_PROBE_LIBRARY));
    // Replacing the pointer destroys the QProcess of an earlier launch, which kills that program
    // if it is still running.
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(env);
    m_program->setWorkingDirectory(m_dir.path());
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    // Opened for truncation, so output() and captured() begin afresh with each launch.
    m_program->setStandardOutputFile(m_dir.filePath(QStringLiteral("program.log")));
    QStringList runArgs{QStringLiteral("--settings"), settingsFile.fileName(),
                        QStringLiteral("--output"), m_dir.filePath(QStringLiteral("records.jsonl")),
                        QStringLiteral("--show-locations")};
    // The session's options go in front of "--" with the others for userlog-run; the program and
    // its own arguments follow it.
    runArgs += m_runOptions;
    runArgs += {QStringLiteral("--"), program};
    runArgs += args;
    m_program->start(QStringLiteral(USERLOG_SOURCE_DIR "/scripts/userlog-run"), runArgs);
    if (!m_program->waitForStarted(30000))
        return fail(QStringLiteral("cannot start %1").arg(program));
    return true;
}

// Reads the latest snapshot afresh on each call. A file that is not there yet, or that does not
// parse, gives an empty array, which the waits treat as nothing found so far.
QJsonArray RealInputSession::probe() const
{
    QFile file(m_dir.filePath(QStringLiteral("probe.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Takes the first matching entry in the probe's order. A timeout returns an empty object and
// records no failure; callers that need a reason add their own.
QJsonObject RealInputSession::waitFor(const Match &match, int timeoutMs)
{
    // A window may still be placed by the window manager after it shows:
    // an entry counts once two looks, a few probe ticks apart, agree on
    // where it is.
    QJsonObject found;
    QJsonObject previous;
    waitUntil([&] {
        QJsonObject current;
        for (const QJsonValue &value : probe()) {
            const QJsonObject entry = value.toObject();
            // The state entry has no position and cannot be clicked, so it is kept from the
            // caller's match.
            if (entry.value(QStringLiteral("kind")) != QLatin1String("state") && match(entry)) {
                current = entry;
                break;
            }
        }
        // The whole entry is compared, so a change of text or focus starts the count again, as a
        // move does. With x at 100, then 140, then 140, the third look returns. The isEmpty test
        // matters because two looks without a match would also be equal.
        if (!current.isEmpty() && current == previous) {
            found = current;
            return true;
        }
        previous = current;
        // Together with the poll in waitUntil this puts about 300 ms between looks, some three
        // ticks of the probe's 100 ms timer, so a moved window has time to show up in the file.
        QTest::qWait(250);
        return false;
    }, timeoutMs);
    return found;
}

// A snapshot holds one state entry, so the first one found decides the look. A single match is
// enough here, unlike in waitFor, as no position has to settle.
bool RealInputSession::waitForState(const Match &match, int timeoutMs)
{
    return waitUntil([&] {
        const QJsonArray entries = probe();
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            if (entry.value(QStringLiteral("kind")) == QLatin1String("state"))
                return match(entry);
        }
        return false;
    }, timeoutMs) || fail(QStringLiteral("the program did not reach the expected state"));
}

// Compares with the title that Qt itself reports for its active window, without anything the
// platform adds to it. The probe writes an empty title when no window is active, so an empty title
// matches that too.
bool RealInputSession::waitForActiveWindow(const QString &title, int timeoutMs)
{
    return waitForState([&](const QJsonObject &state) {
        return state.value(QStringLiteral("active")).toString() == title;
    }, timeoutMs) || fail(QStringLiteral("no active window \"%1\"").arg(title));
}

bool RealInputSession::click(const QJsonObject &entry, int dx)
{
    if (entry.isEmpty())
        return fail(QStringLiteral("nothing to click"));
    // A negative dx selects the centre, and 0 is the left edge itself. For x 100 and w 80, dx -1
    // gives 140 and dx 5 gives 105; the height is the middle in both cases.
    const int x = entry.value(QStringLiteral("x")).toInt()
        + (dx >= 0 ? dx : entry.value(QStringLiteral("w")).toInt() / 2);
    const int y = entry.value(QStringLiteral("y")).toInt() + entry.value(QStringLiteral("h")).toInt() / 2;
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                QString::number(y), QStringLiteral("click"), QStringLiteral("1")})
        || fail(QStringLiteral("xdotool could not click"));
}

// The text must be equal to the raw Qt text, so a button's or menu item's mnemonic counts: "&Open"
// is not found as "Open". An empty className accepts any class.
QJsonObject RealInputSession::findEntry(const QString &kind, const QString &className,
                                        const QString &text)
{
    const QJsonObject entry = waitFor([&](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")).toString() == kind
            && (className.isEmpty() || e.value(QStringLiteral("class")).toString() == className)
            && e.value(QStringLiteral("text")).toString() == text;
    });
    if (entry.isEmpty()) {
        // Lists what the probe sees of the same kind as class:text, so the message shows a near
        // miss. The list comes from a new look, so an entry that kept moving until the timeout can
        // be in it.
        QStringList seen;
        for (const QJsonValue &value : probe()) {
            const QJsonObject e = value.toObject();
            if (e.value(QStringLiteral("kind")).toString() == kind)
                seen << e.value(QStringLiteral("class")).toString() + QLatin1Char(':')
                        + e.value(QStringLiteral("text")).toString();
        }
        fail(QStringLiteral("no %1 %2 \"%3\" on screen; seen: %4")
                 .arg(kind, className, text, seen.join(QStringLiteral(", "))));
    }
    return entry;
}

// Adds no reason of its own, because findEntry and click have each recorded theirs.
bool RealInputSession::clickOn(const QString &kind, const QString &className, const QString &text, int dx)
{
    const QJsonObject entry = findEntry(kind, className, text);
    return !entry.isEmpty() && click(entry, dx);
}

// The point is worked out once, so later clicks land on the same spot even if the widget has
// moved. All clicks are one xdotool command, which keeps the gaps free of process start times.
// That command has run's 30 s limit, so count times gapMs must stay below it: 100 clicks 400 ms
// apart would need 40 s.
bool RealInputSession::clickRepeatedly(const QString &kind, const QString &className,
                                       const QString &text, int count, int gapMs)
{
    const QJsonObject entry = findEntry(kind, className, text);
    if (entry.isEmpty())
        return false;
    const int x = entry.value(QStringLiteral("x")).toInt() + entry.value(QStringLiteral("w")).toInt() / 2;
    const int y = entry.value(QStringLiteral("y")).toInt() + entry.value(QStringLiteral("h")).toInt() / 2;
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                QString::number(y), QStringLiteral("click"), QStringLiteral("--repeat"),
                QString::number(count), QStringLiteral("--delay"), QString::number(gapMs),
                QStringLiteral("1")})
        || fail(QStringLiteral("xdotool could not click repeatedly"));
}

// The match gets the complete list since the launch on each poll, not just the new lines, so a
// test that counts must include the actions of its earlier steps.
bool RealInputSession::waitForCaptured(const std::function<bool(const QStringList &)> &match,
                                       int timeoutMs)
{
    return waitUntil([&] { return match(captured()); }, timeoutMs)
        || fail(QStringLiteral("the library did not capture what was expected"));
}

// Restricted to widgets because the probe gives tabs and menu items the object name of the widget
// that owns them; without the test, a menu's name would match its actions too.
bool RealInputSession::clickNamed(const QString &name)
{
    const QJsonObject entry = waitFor([&](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")).toString() == QLatin1String("widget")
            && e.value(QStringLiteral("name")).toString() == name;
    });
    if (entry.isEmpty())
        return fail(QStringLiteral("no widget named %1 on screen").arg(name));
    return click(entry);
}

// The lookup of findEntry under a public name, with a shorter failure message, for tests that need
// the position or do something other than a plain click.
QJsonObject RealInputSession::entry(const QString &kind, const QString &className, const QString &text)
{
    const QJsonObject found = waitFor([&](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")).toString() == kind
            && (className.isEmpty() || e.value(QStringLiteral("class")).toString() == className)
            && e.value(QStringLiteral("text")).toString() == text;
    });
    if (found.isEmpty())
        fail(QStringLiteral("no %1 %2 \"%3\" on screen").arg(kind, className, text));
    return found;
}

// Finds the widget as clickNamed does but hands the entry back, so the caller can choose the
// action.
QJsonObject RealInputSession::named(const QString &name)
{
    const QJsonObject found = waitFor([&](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")).toString() == QLatin1String("widget")
            && e.value(QStringLiteral("name")).toString() == name;
    });
    if (found.isEmpty())
        fail(QStringLiteral("no widget named %1 on screen").arg(name));
    return found;
}

// A single look without waiting for positions to settle. Nothing found is an empty list and no
// failure, so it can also show that something is absent.
QList<QJsonObject> RealInputSession::entries(const Match &match) const
{
    QList<QJsonObject> result;
    for (const QJsonValue &value : probe()) {
        const QJsonObject e = value.toObject();
        if (e.value(QStringLiteral("kind")) != QLatin1String("state") && match(e))
            result.append(e);
    }
    return result;
}

namespace {

// The x and y arguments for xdotool mousemove, in that order. Halves are rounded down: x 10 and w
// 25 give 22. An empty entry would give 0 and 0, the corner of the screen, so callers reject it
// first.
QStringList centreOf(const QJsonObject &entry)
{
    return {QString::number(entry.value(QStringLiteral("x")).toInt() + entry.value(QStringLiteral("w")).toInt() / 2),
            QString::number(entry.value(QStringLiteral("y")).toInt() + entry.value(QStringLiteral("h")).toInt() / 2)};
}

} // namespace

bool RealInputSession::doubleClick(const QJsonObject &entry)
{
    if (entry.isEmpty())
        return fail(QStringLiteral("nothing to double-click"));
    // Well inside the double-click interval, also on a loaded machine: the
    // two clicks are one xdotool command.
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + centreOf(entry)
                   + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                 QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")})
        || fail(QStringLiteral("xdotool could not double-click"));
}

// Press, click and release are one xdotool command, so the modifier is up again before the next
// step sends its input.
bool RealInputSession::clickWith(const QString &modifier, const QJsonObject &entry)
{
    if (entry.isEmpty())
        return fail(QStringLiteral("nothing to click"));
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + centreOf(entry)
                   + QStringList{QStringLiteral("keydown"), modifier, QStringLiteral("click"), QStringLiteral("1"),
                                 QStringLiteral("keyup"), modifier})
        || fail(QStringLiteral("xdotool could not click with %1").arg(modifier));
}

// Chosen over the other overload by its third argument. Three turns with up false press button 5
// three times, the same as wheel(entry, 3).
bool RealInputSession::wheel(const QJsonObject &entry, int turns, bool up)
{
    if (entry.isEmpty())
        return fail(QStringLiteral("nothing to turn the wheel over"));
    // X buttons 4 and 5 are the wheel's turns away from and towards the user.
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + centreOf(entry)
                   + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(turns),
                                 QStringLiteral("--delay"), QStringLiteral("120"),
                                 up ? QStringLiteral("4") : QStringLiteral("5")})
        || fail(QStringLiteral("xdotool could not turn the wheel"));
}

bool RealInputSession::key(const QString &keys)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")};
    // Spaces separate keys pressed one after another, and a chord is joined by plus signs: "Down
    // Down Return" is three presses, "alt+F4" one. The space bar therefore has to be given by its
    // key name.
    args += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return run(QStringLiteral("xdotool"), args) || fail(QStringLiteral("xdotool key %1 failed").arg(keys));
}

// The text is one argument, so its spaces are typed as they are, into whatever has the focus. At
// 120 ms a character, run's 30 s limit is reached at about 250 characters.
bool RealInputSession::type(const QString &text)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                          QStringLiteral("120"), text})
        || fail(QStringLiteral("xdotool type failed"));
}

// The sign selects the button and the absolute value the number of presses: 3 sends button 5 three
// times, -3 button 4 three times.
bool RealInputSession::wheel(const QJsonObject &entry, int clicks)
{
    if (entry.isEmpty())
        return fail(QStringLiteral("nothing to turn the wheel over"));
    const int x = entry.value(QStringLiteral("x")).toInt() + entry.value(QStringLiteral("w")).toInt() / 2;
    const int y = entry.value(QStringLiteral("y")).toInt() + entry.value(QStringLiteral("h")).toInt() / 2;
    // X buttons 4 and 5: the wheel turned up and down, one notch each.
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(qAbs(clicks)),
                QStringLiteral("--delay"), QStringLiteral("150"),
                clicks > 0 ? QStringLiteral("5") : QStringLiteral("4")})
        || fail(QStringLiteral("xdotool could not turn the wheel"));
}

// The commands are chained in one xdotool call: getactivewindow hands its window on to
// windowminimize, and --sync waits until the change has happened.
bool RealInputSession::minimizeActiveWindow()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("windowminimize"),
                                           QStringLiteral("--sync")})
        || fail(QStringLiteral("xdotool could not minimise the active window"));
}

// The title goes into a regular expression anchored at both ends, so "Log" does not match "Log
// viewer", and characters such as "(" or "." in a title have their pattern meaning.
bool RealInputSession::restoreWindow(const QString &title)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                           QStringLiteral("^%1$").arg(title), QStringLiteral("windowactivate"),
                                           QStringLiteral("--sync")})
        || fail(QStringLiteral("xdotool could not bring back \"%1\"").arg(title));
}

bool RealInputSession::waitForSystemActiveWindow(const QString &title, int timeoutMs)
{
    return waitUntil([&] {
        // Not done through run(), which drops what the tool prints; the window's name is needed
        // here.
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
        if (!process.waitForFinished(10000))
            return false;
        // Qt's xcb platform adds " — " and the program's name to a title.
        const QString name = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        // For "Editor" this accepts "Editor" and "Editor — demo" but not "Editor 2", since the
        // separator has to follow the title directly.
        return name == title || name.startsWith(title + QStringLiteral(" \u2014 "));
    }, timeoutMs) || fail(QStringLiteral("the window manager shows no active window \"%1\"").arg(title));
}

bool RealInputSession::waitForExit(int timeoutMs)
{
    if (!m_program)
        return fail(QStringLiteral("no program"));
    return waitUntil([&] { return m_program->state() == QProcess::NotRunning; }, timeoutMs)
        || fail(QStringLiteral("the program did not end"));
}

// Succeeds only if the tool ends by itself with code 0 within the limit; a tool that cannot be
// started counts as a failure as well. The arguments reach it without a shell, so they need no
// quoting.
bool RealInputSession::run(const QString &tool, const QStringList &args, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, args);
    if (!process.waitForFinished(timeoutMs)) {
        // The tool is stopped and waited for, so it sends no more input during the steps that
        // follow.
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Standard output and standard error of userlog-run and the program, in one text. A log that
// cannot be opened gives an empty string.
QString RealInputSession::output() const
{
    QFile file(m_dir.filePath(QStringLiteral("program.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList RealInputSession::captured() const
{
    // "userlog.delivery: Userlog: url:<url> data:<json>"
    QStringList result;
    const QString marker = QStringLiteral("Userlog: url:");
    const QStringList lines = output().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The marker is searched for anywhere in the line, so a prefix such as the category name
        // does not matter.
        const int at = line.indexOf(marker);
        if (at < 0)
            continue;
        // A Windows program's standard error ends its lines with CR LF.
        QString rest = line.mid(at + marker.size());
        if (rest.endsWith(QLatin1Char('\r')))
            rest.chop(1);
        // The 6 skips " data:" and keeps the brace: "a/b data:{"n":1}" becomes "a/b {"n":1}", the
        // form that the tests' expected lists use. A line without data is kept as its url alone.
        const int data = rest.indexOf(QStringLiteral(" data:{"));
        result.append(data < 0 ? rest : rest.left(data) + QLatin1Char(' ') + rest.mid(data + 6));
    }
    return result;
}

// Keeps the order of the file, one object a line. A line that does not parse becomes an empty
// object instead of being skipped, so the count still agrees with the lines. A file that is not
// there gives an empty list, like a log without records.
QList<QJsonObject> RealInputSession::records() const
{
    QList<QJsonObject> result;
    QFile file(m_dir.filePath(QStringLiteral("records.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            result.append(QJsonDocument::fromJson(line).object());
    }
    return result;
}

// Only builds the path; whether the examples are installed is for the caller to check. Qt 6 has
// path() in place of location(), hence the two branches.
QString RealInputSession::exampleProgram(const QString &relative)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString examples = QLibraryInfo::path(QLibraryInfo::ExamplesPath);
#else
    const QString examples = QLibraryInfo::location(QLibraryInfo::ExamplesPath);
#endif
    return examples + QLatin1Char('/') + relative;
}
