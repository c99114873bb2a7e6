#pragma once

#include "TRVUserLogBaseControlHelper.h"

class QComboBox;
class TRVUserLogSpinBoxDataManager;

// Line edits, text edits, spin boxes and double spin boxes: a text change or
// a finished spin box edit after a key press that edits, a key release, a
// mouse press or (spin boxes) a wheel turn on the widget.
class TRVUserLogEidtWidgetControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogEidtWidgetControlHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    // A spin box's editingFinished() goes to the spin box data manager alone.
    void beforeSignal(QObject *sender, const QMetaObject *metaObject, int index,
                      void **argv, bool *recorded) override;
    void afterSignal(QObject *sender, const QMetaObject *metaObject, int index,
                     void **argv, bool *recorded) override;
    // The label laid out before the widget; "EidtWidget" when it has no
    // parent widget.
    // An editable combo box's line edit takes the combo box's caption.
    QString controlCaption(QObject *control, const QVariant &hint) override;
    // Keys typed into an editable combo box, for its line edit.
    void onApplicationEvent(QObject *obj, QEvent *event) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The editable combo box whose line edit this is, or null.
    static QComboBox *comboBoxOfLineEdit(QObject *lineEdit);

    TRVUserLogSpinBoxDataManager *m_spinBoxManager;
};
