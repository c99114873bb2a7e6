#pragma once

#include "TRVUserLogBaseControlHelper.h"

#include <QPointer>

class TRVUserLogTreeViewDataManager;
class TRVUserlogViewItemDataManager;

// Item views: the current item or the selection changed, a tree node
// expanded or collapsed, an item double-clicked (and the expansion that
// follows it), after a mouse press or key release on the view's viewport or
// a key press or release on the view itself. A combo box's popup list is not
// watched.
class TRVUserLogViewItemControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogViewItemControlHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    void onApplicationEvent(QObject *obj, QEvent *event) override;
    // Also the current-item signal of any selection model: it is the view,
    // not the model, that is watched.
    bool matchesSignal(QObject *sender, const QMetaObject *metaObject, int index) override;
    // The data manager is chosen by the signal, not by acceptsSignal.
    void beforeSignal(QObject *sender, const QMetaObject *metaObject, int index,
                      void **argv, bool *recorded) override;
    void afterSignal(QObject *sender, const QMetaObject *metaObject, int index,
                     void **argv, bool *recorded) override;
    // "Selected" without a hint, otherwise the hint's text.
    QString controlCaption(QObject *control, const QVariant &hint) override;

private:
    static bool isTreeSignal(const QMetaObject *metaObject);

    TRVUserlogViewItemDataManager *m_selectionManager;
    TRVUserLogTreeViewDataManager *m_treeManager;
    int m_collapsedIndex = -1;
    // The tree view whose recorded double-click expands an item.
    QPointer<QObject> m_doubleClickExpands;
};
