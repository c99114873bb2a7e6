#pragma once

#include "TRVUserLogBaseControlHelper.h"

#include <QPointer>

// How windows end: the standard file and colour dialogs accepted or
// rejected, top-level windows closed (when they really close), and dialogs
// closed with Escape.
class TRVUserLogSystemControlHepler : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogSystemControlHepler(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    // Connects the dialog's accepted() and rejected() once; no event filter.
    void addWatchedWidget(QObject *obj) override;
    // The connections stay, so a dialog shown again is not connected twice.
    void removeWatchedWidget(QObject *obj) override;
    // Pushes its own step around the base so the record is delivered even
    // when no action is running.
    void logAction(const TRVUserLogRecord &record) override;
    void onApplicationEvent(QObject *obj, QEvent *event) override;
    // The hint's text: "Accepted", "Rejected", "WinClose" or "DialogEscClose".
    QString controlCaption(QObject *control, const QVariant &hint) override;

    QObject *escTarget() const { return m_escTarget.data(); }
    // The control an Escape close of obj is named by: a decorated window's
    // title-bar close button, otherwise obj itself.
    static QObject *closerOf(QObject *obj);

public slots:
    void acceptedSlot();
    void rejectedSlot();

private:
    void logDialogEnd(QObject *dialog, const QString &caption, bool withState);
    void logWindowClose(QObject *window);
    void logEscClose(QObject *obj);
    // Whether the control manager captures now (setEnabled).
    bool capturing() const;
    static bool closes(QObject *hidden, QObject *window);

    // The object that last received an Escape key press; guarded because it
    // may be destroyed before the next press or close resets it.
    QPointer<QObject> m_escTarget;
    // A widget's window whose Close is being delivered, until its widget's.
    QPointer<QObject> m_askedWindow;
    // The window whose close was the user's and that has not hidden yet.
    QPointer<QObject> m_closingWindow;
};
