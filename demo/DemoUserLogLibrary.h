#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

class ITRVUserActionLogService;
class ITRVUserLogSink;

// Loads libTRVUserActionLog at run time and creates the service, the way the
// real host does: the demo does not link the library.
class DemoUserLogLibrary
{
public:
    // Where to look when no path is given: next to the executable, the
    // installed layout (bin/ and lib/), then the build tree.
    static QStringList defaultCandidates();

    // Loads the first candidate that resolves the export.
    bool load(const QStringList &candidates);
    QString fileName() const { return m_library.fileName(); }
    QString errorString() const { return m_error; }

    // Null when the library refuses (an empty name) or is not loaded.
    ITRVUserActionLogService *createService(ITRVUserLogSink *sink, const QString &name);

private:
    QLibrary m_library;
    QString m_error;
    using Create = ITRVUserActionLogService *(*)(void *, QString);
    Create m_create = nullptr;
};
