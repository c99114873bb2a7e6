/*
 * Builds fuzz widgets by number: createHostWidget picks an entry from a fixed table of factory
 * functions, each an instance of one template that constructs its class with the given parent.
 */
#include "FuzzHostClasses.h"

#include <QLabel>
#include <QPushButton>

namespace fuzz {

namespace {

template <class W>
QWidget *make(QWidget *parent)
{
    return new W(parent);
}

using Factory = QWidget *(*)(QWidget *);

const Factory factories[] = {
    make<TRVCustomTitleFrame>,
    make<TRVCustomTitleDialog>,
    make<TRVCustomTitleDialogWithOutShadow>,
    make<TRVCustomTitleFrameWithOutShadow>,
    make<TRVCustomTitleBar>,
    make<SlaveGroupFrame>,
    make<TRVIndexInfoSlaveFrame>,
    make<TRVIndexWorkspaceFrame>,
    make<TRVSummaryGroupFrame>,
    make<TRVResSumGridFrame>,
    make<TRVOpenFileDialog>,
    make<TRVSaveFileDialog>,
    make<TRVGrosssRateCostRatiosGridFrame>,
    make<TRVCostRatiosGridFrame>,
    make<TRVBatchReplaceForm>,
    make<QtLikeForm>,
    make<Qtitan::RibbonBar>,
    make<QWidget>,
    make<QLabel>,
    make<QPushButton>,
};

} // namespace

int hostWidgetKinds()
{
    return int(sizeof(factories) / sizeof(factories[0]));
}

QWidget *createHostWidget(int kind, QWidget *parent)
{
    // The remainder wraps numbers past the 20 entries: 31 gives 11, TRVSaveFileDialog. kind must
    // not be negative, since % would keep the sign.
    return factories[kind % hostWidgetKinds()](parent);
}

} // namespace fuzz
