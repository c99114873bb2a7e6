/*
 * Runs a Windows program under Wine in the session's folder. Setup::fromEnvironment() locates the
 * builds, and a problem it notes surfaces later, when prepare() refuses to launch. Both launch
 * methods write settings.json through prepare(), take their variables from wineEnvironment(), add
 * their own on top and hand the result to start(). Paths that the Windows program reads go through
 * windowsPath(), while the first argument to scripts/wine-run stays a path of this machine. The
 * destructor stops the program first and the Wine server after it.
 */
#include "WineSession.h"

#include <QDir>
#include <QFile>

// One file stands for each variable, and the first that is absent is named in missing. An unset
// variable reads as an empty string, so an unset WINEPREFIX is looked up as /system.reg and
// reported as "WINEPREFIX (no /system.reg)".
WineSession::Setup WineSession::Setup::fromEnvironment()
{
    Setup setup;
    setup.build = qEnvironmentVariable("USERLOG_WINDOWS_BUILD");
    setup.qt = qEnvironmentVariable("USERLOG_WINDOWS_QT");
    setup.examples = qEnvironmentVariable("USERLOG_WINDOWS_EXAMPLES");
    setup.prefix = qEnvironmentVariable("WINEPREFIX");
    const QList<QPair<QString, QString>> needed{
        {QStringLiteral("USERLOG_WINDOWS_BUILD"), setup.build + QStringLiteral("/demo/userlog-run.exe")},
        {QStringLiteral("USERLOG_WINDOWS_QT"), setup.qt + QStringLiteral("/bin/Qt5Core.dll")},
        {QStringLiteral("USERLOG_WINDOWS_EXAMPLES"), setup.examples + QStringLiteral("/.userlog-complete")},
        {QStringLiteral("WINEPREFIX"), setup.prefix + QStringLiteral("/system.reg")}};
    for (const auto &need : needed) {
        if (!QFile::exists(need.second)) {
            setup.missing = QStringLiteral("%1 (no %2)").arg(need.first, need.second);
            break;
        }
    }
    return setup;
}

WineSession::WineSession(const Setup &setup)
    : m_setup(setup)
{
}

WineSession::~WineSession()
{
    // The wait after the kill is bounded at ten seconds, so a process that does not go cannot hold
    // up the whole run.
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(10000);
    }
    endWineServer();
}

void WineSession::endWineServer()
{
    // Every process of the prefix ends, so the next case starts from a new
    // Wine server on its own display.
    QProcess server;
    server.setProcessEnvironment(wineEnvironment());
    // The option -k ends the server of the prefix and -w waits until it has gone. One QProcess
    // serves both calls, so the first has to finish before the second can start.
    server.start(QStringLiteral("/usr/lib/wine/wineserver"), {QStringLiteral("-k")});
    server.waitForFinished(30000);
    server.start(QStringLiteral("/usr/lib/wine/wineserver"), {QStringLiteral("-w")});
    server.waitForFinished(30000);
}

QString WineSession::windowsPath(const QString &path)
{
    // For example /tmp/s/probe.json becomes Z:\tmp\s\probe.json. On Linux toNativeSeparators()
    // leaves slashes alone, so it is replace() that turns them.
    return QStringLiteral("Z:") + QDir::toNativeSeparators(QDir::cleanPath(path)).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QProcessEnvironment WineSession::wineEnvironment() const
{
    QProcessEnvironment env = m_env;
    // Nothing of the driver's own Qt (offscreen, xcb) may reach the Windows
    // program: scripts/wine-run hands every QT_* variable over.
    for (const QString &key : env.keys()) {
        // A QT_* variable meant for the Windows program has to be added to the returned
        // environment, as launchHost() does with QT_LOGGING_RULES. Set in m_env it would be
        // dropped here.
        if (key.startsWith(QLatin1String("QT_")) || key.startsWith(QLatin1String("WINEQT_")))
            env.remove(key);
    }
    env.insert(QStringLiteral("WINEPREFIX"), m_setup.prefix);
    env.insert(QStringLiteral("USERLOG_WINDOWS_QT"), m_setup.qt);
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // As make windows-check: code page 936, as on the host's machines.
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    env.insert(QStringLiteral("USERLOG_PROBE_FILE"), windowsPath(m_dir.filePath(QStringLiteral("probe.json"))));
    return env;
}

bool WineSession::start(const QProcessEnvironment &env, const QStringList &args)
{
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(env);
    m_program->setWorkingDirectory(m_dir.path());
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    m_program->setStandardOutputFile(m_dir.filePath(QStringLiteral("program.log")));
    m_program->start(QStringLiteral(USERLOG_SOURCE_DIR "/scripts/wine-run"), args);
    // Success means that the wine-run script has started. Whether the Windows program came up
    // shows only in the caller's later waits for its window.
    if (!m_program->waitForStarted(30000))
        return fail(QStringLiteral("cannot start %1 under Wine").arg(args.value(0)));
    return true;
}

bool WineSession::prepare(const QString &settingsPath, const QByteArray &settings)
{
    if (!m_setup.missing.isEmpty())
        return fail(QStringLiteral("no Windows build: %1").arg(m_setup.missing));
    QFile file(settingsPath);
    // The QFile closes when it goes out of scope on return, so the settings are written out before
    // start() runs the program.
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size())
        return fail(QStringLiteral("cannot write the settings"));
    return true;
}

bool WineSession::launchHost(const QByteArray &settings, const QStringList &args)
{
    const QString settingsPath = m_dir.filePath(QStringLiteral("settings.json"));
    if (!prepare(settingsPath, settings))
        return false;
    QProcessEnvironment env = wineEnvironment();
    env.insert(QStringLiteral("USERLOG_SETTINGS"), windowsPath(settingsPath));
    env.insert(QStringLiteral("USERLOG_OUTPUT"), windowsPath(m_dir.filePath(QStringLiteral("records.jsonl"))));
    env.insert(QStringLiteral("USERLOG_LIBRARY"),
               windowsPath(m_setup.build + QStringLiteral("/TRVUserActionLog.dll")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("userlog.trace.debug=false;userlog.delivery.debug=true"));
    return start(env, QStringList{m_setup.build + QStringLiteral("/tests/realinput/windows/userlog-realinput-host.exe")}
                          + args);
}

bool WineSession::launchExample(const QString &relative, const QByteArray &settings, const QStringList &args)
{
    const QString settingsPath = m_dir.filePath(QStringLiteral("settings.json"));
    if (!prepare(settingsPath, settings))
        return false;
    QProcessEnvironment env = wineEnvironment();
    // The caller's DLLs come first, as a caller's LD_PRELOAD on Linux.
    env.insert(QStringLiteral("USERLOG_RUN_PRELOAD"),
               windowsPath(m_setup.build + QStringLiteral("/tests/realinput/windows/userlog-widget-probe.dll")));
    // What stands before "--" is for userlog-run.exe. The program and the caller's args come after
    // it.
    QStringList runArgs{m_setup.build + QStringLiteral("/demo/userlog-run.exe"),
                        QStringLiteral("--settings"), windowsPath(settingsPath),
                        QStringLiteral("--output"), windowsPath(m_dir.filePath(QStringLiteral("records.jsonl"))),
                        QStringLiteral("--show-locations"), QStringLiteral("--"),
                        windowsPath(m_setup.examples + QLatin1Char('/') + relative + QStringLiteral(".exe"))};
    return start(env, runArgs + args);
}
