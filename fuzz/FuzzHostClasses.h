#pragma once

// Widgets that carry the class names the location rules look for, so that
// the fuzzer can build object trees of any shape from them.

#include <QWidget>

namespace fuzz {

QWidget *createHostWidget(int kind, QWidget *parent);
int hostWidgetKinds();

} // namespace fuzz

#define USERLOG_FUZZ_WIDGET(Name)            \
    class Name : public QWidget              \
    {                                        \
        Q_OBJECT                             \
    public:                                  \
        using QWidget::QWidget;              \
    };

USERLOG_FUZZ_WIDGET(TRVCustomTitleFrame)
USERLOG_FUZZ_WIDGET(TRVCustomTitleDialog)
USERLOG_FUZZ_WIDGET(TRVCustomTitleDialogWithOutShadow)
USERLOG_FUZZ_WIDGET(TRVCustomTitleFrameWithOutShadow)
USERLOG_FUZZ_WIDGET(TRVCustomTitleBar)
USERLOG_FUZZ_WIDGET(SlaveGroupFrame)
USERLOG_FUZZ_WIDGET(TRVIndexInfoSlaveFrame)
USERLOG_FUZZ_WIDGET(TRVIndexWorkspaceFrame)
USERLOG_FUZZ_WIDGET(TRVSummaryGroupFrame)
USERLOG_FUZZ_WIDGET(TRVResSumGridFrame)
USERLOG_FUZZ_WIDGET(TRVOpenFileDialog)
USERLOG_FUZZ_WIDGET(TRVSaveFileDialog)
USERLOG_FUZZ_WIDGET(TRVGrosssRateCostRatiosGridFrame)
USERLOG_FUZZ_WIDGET(TRVCostRatiosGridFrame)
USERLOG_FUZZ_WIDGET(TRVBatchReplaceForm)
USERLOG_FUZZ_WIDGET(QtLikeForm)

namespace Qtitan {
USERLOG_FUZZ_WIDGET(RibbonBar)
}
