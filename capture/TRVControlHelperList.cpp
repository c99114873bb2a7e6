/*
 * Keeps the one ordered list of control helpers and tells the signal dispatch and the control
 * manager when it changes. createFixedHelpers runs the factory table and passes each new helper to
 * append; append and remove end in claimsChanged, but only if the list really changed. The list
 * holds plain pointers, and nothing here deletes a helper.
 */
#include "TRVControlHelperList.h"

#include "TRVControlManager.h"
#include "TRVOperationChain.h"
#include "TRVSignalDispatch.h"
#include "TRVUserLogBaseControlHelper.h"

// Control helpers. Each helper adds its include here and its row below.
#include "TRVUserLogYNVTableViewControlHepler.h"
#include "TRVUserLogYNVTreeViewControlHepler.h"
#include "TRVUserLogQuickAccessBarControlHepler.h"
#include "TRVUserLogCustomControlHelper.h"
#include "TRVUserLogRibbonBarControlHepler.h"
#include "TRVUserLogButtonControlHepler.h"
#include "TRVUserlogActionControlHelper.h"
#include "TRVUserLogComboBoxControlHelper.h"
#include "TRVUserLogTabBarControlHelper.h"
#include "TRVUserLogViewItemControlHelper.h"
#include "TRVUserLogSystemControlHepler.h"
#include "TRVUserLogEidtWidgetControlHelper.h"
#include "TRVUserLogDialogControlHelper.h"
#include "TRVUserLogSliderControlHelper.h"

#include <typeinfo>

namespace {

using HelperFactory = TRVUserLogBaseControlHelper *(*)(TRVOperationChain *);

// A constructor has no address to store, so this wrapper gives each helper class a plain function
// the table can hold.
template <class Helper>
TRVUserLogBaseControlHelper *createHelper(TRVOperationChain *chain)
{
    return new Helper(chain);
}

// The fixed helpers in creation order. The signal hook offers every emission
// to the helpers in this order and the first that claims it wins.
const HelperFactory helperFactories[] = {
    createHelper<TRVUserLogYNVTableViewControlHepler>,
    createHelper<TRVUserLogYNVTreeViewControlHepler>,
    createHelper<TRVUserLogQuickAccessBarControlHepler>,
    createHelper<TRVUserLogCustomControlHelper>,
    createHelper<TRVUserLogRibbonBarControlHepler>,
    createHelper<TRVUserLogButtonControlHepler>,
    createHelper<TRVUserlogActionControlHelper>,
    createHelper<TRVUserLogComboBoxControlHelper>,
    createHelper<TRVUserLogTabBarControlHelper>,
    createHelper<TRVUserLogViewItemControlHelper>,
    createHelper<TRVUserLogSystemControlHepler>,
    createHelper<TRVUserLogEidtWidgetControlHelper>,
    createHelper<TRVUserLogDialogControlHelper>,
    createHelper<TRVUserLogSliderControlHelper>,
    nullptr,
};

QList<TRVUserLogBaseControlHelper *> &helperList()
{
    // Built at the first call, so code running during static initialisation already finds a
    // constructed list.
    static QList<TRVUserLogBaseControlHelper *> list;
    return list;
}

// The classes of the helpers createFixedHelpers made (their exact dynamic
// types: a subclass of a fixed helper is not one).
QList<const std::type_info *> &fixedTypes()
{
    static QList<const std::type_info *> types;
    return types;
}

} // namespace

quint64 TRVControlHelperList::s_generation = 0;

// The null test must come first, because typeid on a dereferenced null pointer throws
// std::bad_typeid.
bool TRVControlHelperList::isFixed(const TRVUserLogBaseControlHelper *helper)
{
    return helper && fixedTypes().contains(&typeid(*helper));
}

// This is the live list, not a copy: calling append or remove while looping over it can invalidate
// the iterators.
const QList<TRVUserLogBaseControlHelper *> &TRVControlHelperList::helpers()
{
    return helperList();
}

void TRVControlHelperList::append(TRVUserLogBaseControlHelper *helper)
{
    if (!helper || helperList().contains(helper))
        return;
    helperList().append(helper);
    claimsChanged();
}

// The helper's class stays in fixedTypes, so isFixed still returns true for it after removal.
void TRVControlHelperList::remove(TRVUserLogBaseControlHelper *helper)
{
    if (helperList().removeAll(helper) > 0)
        claimsChanged();
}

// Each call creates a fresh set: the first takes s_generation up by 14, one step per helper.
QList<TRVUserLogBaseControlHelper *> TRVControlHelperList::createFixedHelpers(TRVOperationChain *chain)
{
    QList<TRVUserLogBaseControlHelper *> created;
    for (HelperFactory factory : helperFactories) {
        if (!factory)
            break;
        TRVUserLogBaseControlHelper *helper = factory(chain);
        // Recorded before append, so isFixed already knows the class while append's notifications
        // run.
        if (!fixedTypes().contains(&typeid(*helper)))
            fixedTypes().append(&typeid(*helper));
        append(helper);
        created.append(helper);
    }
    return created;
}

void TRVControlHelperList::claimsChanged()
{
    // Raised first, so both calls below already see the new number.
    ++s_generation;
    TRVSignalDispatch::claimsChanged();
    TRVControlManager::helpersChanged();
}
