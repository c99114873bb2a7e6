#pragma once

#include "TRVUserLogRecord.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class TRVOperationChain;
class TRVUserLogBaseControlHelper;

// Opens an action record when a claimed signal follows a matching trigger
// input and closes it when the signal's dispatch returns.
class TRVUserLogDataManager : public QObject
{
    Q_OBJECT
public:
    TRVUserLogDataManager(TRVOperationChain *chain, TRVUserLogBaseControlHelper *helper);
    ~TRVUserLogDataManager() override;

    // Pops the last record's step and forgets the record.
    virtual void endLastAction();
    // Whether this data manager takes part in signals of that class. Base: all.
    virtual bool acceptsSignal(const QMetaObject *metaObject);
    // Base: the owning helper's rule.
    virtual bool isTriggerOf(QObject *trigger, QObject *sender);

    // Remembers the control that received a trigger input, and when.
    void setTrigger(QObject *control, const QString &kind);
    // Before a claimed signal: opens a record when the pending trigger caused
    // it, and consumes the trigger in every case.
    void beginAction(QObject *sender, bool *recorded, const QVariant &hint);
    // After a claimed signal: closes and queues the last record if one was
    // opened for this emission.
    void endAction(QObject *sender, bool recorded);
    // A modal window was shown: the last open record's timing ends now.
    void closeOpenAction();
    // The user pressed target: a pending trigger elsewhere is stale, since
    // what its control does after this input is not the user's doing.
    void dropTriggerUnlessWithin(const QObject *target);

    QObject *trigger() const { return m_trigger.data(); }
    QString triggerKind() const { return m_triggerKind; }
    QDateTime triggerTime() const { return m_triggerTime; }
    const QList<TRVUserLogRecord> &records() const { return m_records; }
    TRVOperationChain *chain() const { return m_chain; }
    TRVUserLogBaseControlHelper *helper() const { return m_helper; }

public slots:
    // The trigger or a record's widget was destroyed.
    void doClearTriggerControl(QObject *obj);

protected:
    QList<TRVUserLogRecord> &mutableRecords() { return m_records; }

private:
    // A consumed trigger keeps its destroyed() connection; the slot therefore
    // clears the trigger only when it is the destroyed object.
    QPointer<QObject> m_trigger;
    QString m_triggerKind;
    QList<TRVUserLogRecord> m_records;
    TRVOperationChain *m_chain = nullptr;
    TRVUserLogBaseControlHelper *m_helper = nullptr;
    QDateTime m_triggerTime;
};
