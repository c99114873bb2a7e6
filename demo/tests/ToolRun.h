#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a program of this tree, its output (both channels) and exit
// code; -1 when it did not end normally within four minutes.
struct ToolRun
{
    int exitCode = -1;
    QString output;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(240000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}
