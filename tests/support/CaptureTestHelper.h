#pragma once

#include "TRVUserLogBaseControlHelper.h"

#include <QStringList>
#include <QWidget>

// A widget with signals of its own: "fired" is claimed by CaptureTestHelper,
// "other" by nobody.
class CaptureEmitter : public QWidget
{
    Q_OBJECT
public:
    explicit CaptureEmitter(const QString &name = QString(), QWidget *parent = nullptr)
        : QWidget(parent) { setObjectName(name); }

signals:
    void fired(int value);
    void other(const QString &text, int number);
};

// Inherits the claimed signal: Qt reports it with the sender's own numbering.
class CaptureSubEmitter : public CaptureEmitter
{
    Q_OBJECT
public:
    using CaptureEmitter::CaptureEmitter;

signals:
    void extra();
};

// A control helper for the tests. It watches CaptureEmitter widgets, claims
// CaptureEmitter::fired, captions a control by its object name (or the hint),
// reports a settable state and keeps a trace of what the engine asked of it.
class CaptureTestHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit CaptureTestHelper(TRVControlManager *manager);

    bool isMatchWidget(QObject *obj) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;
    QString controlState(QObject *control) override;
    void logAction(const TRVUserLogRecord &record) override;
    bool matchesSignal(QObject *sender, const QMetaObject *metaObject, int index) override;
    void beforeSignal(QObject *sender, const QMetaObject *metaObject, int index, void **argv,
                      bool *recorded) override;
    void afterSignal(QObject *sender, const QMetaObject *metaObject, int index, void **argv,
                     bool *recorded) override;

    // Lets a test claim further signals.
    using TRVUserLogBaseControlHelper::claimSignal;

    // "before:<sender name>" and "after:<sender name>", plus what tests add.
    QStringList events;
    QList<TRVUserLogRecord> logged;
    QList<TRVSignalId> claims;       // (meta-object, index) of every before step
    int matchCalls = 0;
    QString state;

private:
    QStringList openNames;
};
