#include "TRVUserLogViewItemControlHelper.h"

#include "TRVComboBoxPopup.h"
#include "TRVUserLogTreeViewDataManager.h"
#include "TRVUserlogViewItemDataManager.h"
#include "TRVValueInput.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QTreeView>

TRVUserLogViewItemControlHelper::TRVUserLogViewItemControlHelper(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain),
      m_selectionManager(new TRVUserlogViewItemDataManager(chain, this)),
      m_treeManager(new TRVUserLogTreeViewDataManager(chain, this))
{
    takeApplicationEvents({QEvent::MouseButtonPress, QEvent::KeyPress, QEvent::KeyRelease});
    addDataManager(m_selectionManager);
    addDataManager(m_treeManager);
    claimSignal(&QItemSelectionModel::staticMetaObject, "currentChanged(QModelIndex,QModelIndex)");
    // A click on the current item that is not selected changes only the
    // selection. Whichever of the two comes first for an input takes its
    // trigger.
    claimSignal(&QItemSelectionModel::staticMetaObject, "selectionChanged(QItemSelection,QItemSelection)");
    // The views' own signals count only from watched views (matchesSignal).
    claimWatchedSignal(&QTreeView::staticMetaObject, "collapsed(QModelIndex)");
    claimWatchedSignal(&QTreeView::staticMetaObject, "expanded(QModelIndex)");
    claimWatchedSignal(&QAbstractItemView::staticMetaObject, "doubleClicked(QModelIndex)");
    const QMetaObject &tree = QTreeView::staticMetaObject;
    m_collapsedIndex = tree.indexOfSignal("collapsed(QModelIndex)") - tree.methodOffset();
}

bool TRVUserLogViewItemControlHelper::isMatchWidget(QObject *obj)
{
    // A combo box's popup list is the combo box's: its choice is recorded
    // there, not as a selection in a view.
    return qobject_cast<QAbstractItemView *>(obj) != nullptr && !TRVComboBoxPopup::comboBoxOf(obj);
}

void TRVUserLogViewItemControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    if (!obj)
        return;
    // The mouse lands on the viewport; the view is the trigger. Keys go to
    // the view itself, which moves, expands and collapses on the press.
    QObject *parent = obj->parent();
    // Only the direct parent is checked, so input on a deeper child, such as a widget inside an
    // item editor, sets no trigger here.
    const bool onViewport = parent && isWatched(parent);
    QObject *view = nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        view = onViewport ? parent : nullptr;
        break;
    case QEvent::KeyPress:
        view = isWatched(obj) ? obj : nullptr;
        break;
    case QEvent::KeyRelease:
        // A release on the viewport counts at once, but one on the view itself must also pass
        // isReleaseOfOwnPress.
        if (onViewport)
            view = parent;
        else if (isWatched(obj) && isReleaseOfOwnPress(obj))
            view = obj;
        break;
    default:
        break;
    }
    if (!view)
        return;
    // Only three event types can have set a view, so whatever is not a mouse press is a key event.
    m_triggerKind = event->type() == QEvent::MouseButtonPress ? QStringLiteral("MouseTrigger")
                                                              : QStringLiteral("KeyTrigger");
    setTrigger(view, m_triggerKind);
}

bool TRVUserLogViewItemControlHelper::matchesSignal(QObject *sender, const QMetaObject *metaObject,
                                                    int index)
{
    // The key is the class that declares the signal, compared by address. A QTreeWidget's expanded
    // signal therefore still matches, since it is emitted with QTreeView's meta object.
    if (!claimedSignals().contains(qMakePair(metaObject, index)))
        return false;
    // A signal declared by QItemSelectionModel comes from a selection model.
    return metaObject == &QItemSelectionModel::staticMetaObject || isWatched(sender);
}

bool TRVUserLogViewItemControlHelper::isTreeSignal(const QMetaObject *metaObject)
{
    // Must agree with the branches in beforeSignal, because afterSignal uses it to find the
    // manager that began the action.
    return metaObject == &QTreeView::staticMetaObject
        || metaObject == &QAbstractItemView::staticMetaObject;
}

void TRVUserLogViewItemControlHelper::beforeSignal(QObject *sender, const QMetaObject *metaObject,
                                                   int index, void **argv, bool *recorded)
{
    Q_UNUSED(argv)
    if (metaObject == &QTreeView::staticMetaObject) {
        const bool expanded = index != m_collapsedIndex;
        m_treeManager->beginAction(sender, recorded,
                                   QVariant(expanded ? QStringLiteral("Expanded")
                                                     : QStringLiteral("Collapsed")));
        m_treeManager->setLastActionState(sender, expanded);
    } else if (metaObject == &QAbstractItemView::staticMetaObject) {
        m_treeManager->beginAction(sender, recorded, QVariant(QStringLiteral("DoubleClicked")));
        // Read before the slots run, as Qt reads it before it expands.
        m_doubleClickExpands = recorded && *recorded && argv && argv[1]
            && TRVValueInput::doubleClickExpands(sender, *static_cast<const QModelIndex *>(argv[1]))
            ? sender : nullptr;
    } else {
        m_selectionManager->beginAction(sender, recorded, QVariant());
    }
}

void TRVUserLogViewItemControlHelper::afterSignal(QObject *sender, const QMetaObject *metaObject,
                                                  int index, void **argv, bool *recorded)
{
    Q_UNUSED(index)
    Q_UNUSED(argv)
    const bool wasRecorded = recorded && *recorded;
    if (isTreeSignal(metaObject))
        m_treeManager->endAction(sender, wasRecorded);
    else
        m_selectionManager->endAction(sender, wasRecorded);
    // After doubleClicked() a tree view expands or collapses the item: the
    // double-click is that input too.
    if (metaObject == &QAbstractItemView::staticMetaObject) {
        const bool expands = sender && sender == m_doubleClickExpands.data();
        m_doubleClickExpands = nullptr;
        if (expands)
            m_treeManager->setTrigger(sender, QStringLiteral("MouseTrigger"));
    }
}

QString TRVUserLogViewItemControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(control)
    return hint.isNull() ? QStringLiteral("Selected") : hint.toString();
}
