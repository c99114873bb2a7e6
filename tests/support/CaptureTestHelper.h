#pragma once

#include "TRVUserLogBaseControlHelper.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

// A form to lay emitters out in. Inside a decorated dialog it is the
// container of their locations, a class no function data plugin is keyed on.
class CaptureTestForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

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
    explicit CaptureTestHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    QString controlCaption(QObject *control, const QVariant &hint) override;
    QString controlState(QObject *control) override;
    void logAction(const TRVUserLogRecord &record) override;
    void onApplicationEvent(QObject *obj, QEvent *event) override;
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
    QList<QObject *> afterSenders;   // the sender each after step was given
    int matchCalls = 0;
    QString state;
    QString hostCaption;             // when set, the caption of every control
    QHash<int, int> appEvents;       // event type -> count seen by onApplicationEvent

private:
    QStringList openNames;
};
