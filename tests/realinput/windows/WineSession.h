#pragma once

#include "../RealInputSession.h"

// One Windows program under Wine on the session's own Xvfb and openbox,
// driven by the same xdotool input as the Linux programs: the Windows
// real-input tier. The program is the Windows build of the suite's host,
// which loads TRVUserActionLog.dll itself as the host does, or one of Qt's
// example programs cross-built unchanged, started by userlog-run.exe with
// the widget probe loaded first (USERLOG_RUN_PRELOAD). Every case's Wine
// server is ended with the case.
class WineSession : public RealInputSession
{
public:
    // Where the Windows side is, from the environment make windows-realinput
    // sets: USERLOG_WINDOWS_BUILD (the cross build tree), USERLOG_WINDOWS_QT
    // (the cross Qt), USERLOG_WINDOWS_EXAMPLES (the cross-built examples),
    // WINEPREFIX. Empty when one is missing (missing() names it).
    struct Setup
    {
        QString build;
        QString qt;
        QString examples;
        QString prefix;
        QString missing;
        static Setup fromEnvironment();
    };

    explicit WineSession(const Setup &setup);
    ~WineSession();

    // The host, loading the library itself.
    bool launchHost(const QByteArray &settings, const QStringList &args = {});
    // An example program (e.g. "widgets/widgets/calculator/calculator") by
    // userlog-run.exe.
    bool launchExample(const QString &relative, const QByteArray &settings, const QStringList &args = {});

    // Z:\ and backslashes: a path of this machine as the Windows program
    // sees it.
    static QString windowsPath(const QString &path);

private:
    // The Windows side is there and the settings file written.
    bool prepare(const QString &settingsPath, const QByteArray &settings);
    QProcessEnvironment wineEnvironment() const;
    bool start(const QProcessEnvironment &env, const QStringList &args);
    void endWineServer();

    Setup m_setup;
};
