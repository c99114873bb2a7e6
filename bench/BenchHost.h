#pragma once

#include "ITRVUserLogSink.h"

#include <QObject>
#include <QString>

// Objects the benchmarks emit from and deliver to.

// A plain object with two signals. "changed" is the one emitted: its
// absolute signal index (4) is also that of QAction::triggered(bool) and
// QItemSelectionModel::currentChanged, so the library's claim check cannot
// reject it by index alone and has to look at the sender's class.
class BenchEmitter : public QObject
{
    Q_OBJECT
signals:
    void first(int value);
    void changed(int value);

public:
    void emitChanged(int value) { emit changed(value); }
    // Index 3: no claimed signal has it, so the claim check stops at once.
    void emitFirst(int value) { emit first(value); }
};

class BenchReceiver : public QObject
{
    Q_OBJECT
public slots:
    void onChanged(int value) { total += value; }

public:
    qint64 total = 0;
};

// A log sink that only counts: the benchmarks deliver millions of records.
class BenchLogSink : public ITRVUserLogSink
{
public:
    virtual ~BenchLogSink() = default;
    void writeLog(const QString &url, const QString &text) override
    {
        ++calls;
        bytes += url.size() + text.size();
    }

    qint64 calls = 0;
    qint64 bytes = 0;
};
