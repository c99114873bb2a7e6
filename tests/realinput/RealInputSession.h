#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// One program under real X input: its own Xvfb (a free display chosen by the
// server), openbox, the program started through scripts/userlog-run with the
// widget probe preloaded in front of the library (as a caller's LD_PRELOAD),
// and xdotool for the mouse and keys. Every wait is for a condition, with a
// generous limit for a loaded machine.
class RealInputSession
{
public:
    using Match = std::function<bool(const QJsonObject &)>;

    RealInputSession();
    ~RealInputSession();

    // The X server and the window manager; false (with a reason) on failure.
    bool startDisplay();
    // Options for scripts/userlog-run of the next launch (--inventory FILE).
    void addRunOptions(const QStringList &options) { m_runOptions += options; }
    // Starts the program with the library; settings is the settings JSON.
    bool launch(const QString &program, const QByteArray &settings, const QStringList &args = {});

    // Waits until the probe reports an entry that matches; empty on timeout.
    QJsonObject waitFor(const Match &match, int timeoutMs = 30000);
    // Waits until the probe's state (active window, open popup) matches.
    bool waitForState(const Match &match, int timeoutMs = 30000);
    bool waitForActiveWindow(const QString &title, int timeoutMs = 30000);

    // Clicks the entry's centre, or dx pixels from its left edge.
    bool click(const QJsonObject &entry, int dx = -1);
    // Finds and clicks an entry: kind ("widget", "tab", "item", "action"),
    // class (empty for any) and text.
    bool clickOn(const QString &kind, const QString &className, const QString &text, int dx = -1);
    // Finds an entry as clickOn does and clicks it count times, gapMs apart.
    bool clickRepeatedly(const QString &kind, const QString &className, const QString &text,
                         int count, int gapMs);
    // Finds and clicks the widget of that object name.
    bool clickNamed(const QString &name);
    // The entry of that kind, class (empty for any) and text, or the widget
    // of that object name, once it is on screen; empty (and a failure) if
    // it does not come.
    QJsonObject entry(const QString &kind, const QString &className, const QString &text);
    QJsonObject named(const QString &name);
    // Every entry that matches, as the probe reports them now.
    QList<QJsonObject> entries(const Match &match) const;
    // A double click on the entry's centre.
    bool doubleClick(const QJsonObject &entry);
    // A click with a modifier held ("ctrl", "shift").
    bool clickWith(const QString &modifier, const QJsonObject &entry);
    // Wheel turns over the entry's centre: up (away from the user) or down.
    bool wheel(const QJsonObject &entry, int turns, bool up);
    bool key(const QString &keys);
    bool type(const QString &text);
    // Turns the mouse wheel over the entry's centre: clicks > 0 away from
    // the user (down the list), < 0 towards.
    bool wheel(const QJsonObject &entry, int clicks);
    // Asks the window manager to minimise the active window, and to bring
    // back (map and activate) the window of that title.
    bool minimizeActiveWindow();
    bool restoreWindow(const QString &title);
    // Waits until the window manager's active window has that title: also
    // for a window that is none of the program's Qt widgets (a system
    // dialog), which the probe cannot see.
    bool waitForSystemActiveWindow(const QString &title, int timeoutMs = 30000);
    // The session's own folder: the program's working folder.
    QString folder() const { return m_dir.path(); }

    // Alt+F4 to the window manager, and the program's end.
    bool closeActiveWindow() { return key(QStringLiteral("alt+F4")); }
    bool waitForExit(int timeoutMs = 60000);

    // What the library captured, in order: the url and the action's data of
    // every per-delivery line, "url data".
    QStringList captured() const;
    // Waits until what the library captured so far matches.
    bool waitForCaptured(const std::function<bool(const QStringList &)> &match, int timeoutMs = 30000);
    // The records the log sink received (the preload's JSON lines).
    QList<QJsonObject> records() const;
    QString output() const;
    QString failure() const { return m_failure; }
    int exitCode() const { return m_program ? m_program->exitCode() : -1; }
    QProcess::ExitStatus exitStatus() const
    {
        return m_program ? m_program->exitStatus() : QProcess::CrashExit;
    }

    static QString exampleProgram(const QString &relative);

protected:
    // The Windows tier's session (windows/WineSession.h) starts its programs
    // under Wine on the same display.
    QJsonArray probe() const;
    bool run(const QString &tool, const QStringList &args, int timeoutMs = 30000);
    bool fail(const QString &why);
    QJsonObject findEntry(const QString &kind, const QString &className, const QString &text);

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_wm;
    std::unique_ptr<QProcess> m_program;
    QString m_failure;
    QStringList m_runOptions;
};
