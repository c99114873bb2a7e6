#pragma once

#include "TRVBaseFunctionDataPlugin.h"

#include <QStringList>

// Plugins of the features around a bid project as a whole: consistency
// checks, the owner-file check result, tender materials for evaluation, the
// bid project information and its preface macros, the review of bid items,
// the electronic tender export, the new-project wizard and the recovery of
// history project files. The function key tables name the settings copied
// when a dialog step is taken; adjustLocation makes the location independent
// of the frame path, of the way a dialog was left or of the wizard used.

// Consistency checks of bid and unit projects ("AccordanceCheckOptions").
class TRVAccordanceCheckFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVAccordanceCheckFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Result dialog of the owner-file check ("BidOwnerXmlAccordanceCheck").
class TRVBidOwnerXmlAccordanceCheckFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVBidOwnerXmlAccordanceCheckFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Tender materials for evaluation ("BidMaterialForEvaluation"); pure data.
class TRVBidMaterialForEvaluationDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVBidMaterialForEvaluationDataFunctionPlugin();
};

// Bid project information: the preface macros share one location
// ("TRVBidProjectInfo").
class TRVBidProjectInfoFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVBidProjectInfoFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Review of bid items for evaluation ("EvaluationBQ"); pure data.
class TRVGuiZhouEvaluationBQDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVGuiZhouEvaluationBQDataFunctionPlugin();
};

// Export of electronic tender files ("EBiddingExport"): the export dialog's
// steps keep only their own ending.
class TRVEBiddingExportFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVEBiddingExportFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The new-project wizards ("TRVNewProjWizardFrame"): the steps of all three
// wizards share the locations of the tender-project wizard.
class TRVNewProjWizardDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVNewProjWizardDataFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;

private:
    const QStringList m_wizardFragments;
};

// Recovery of history project files ("TRVGetBackHistoryProjectFileForm").
class TRVGetBackHistoryProjectFileFormDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVGetBackHistoryProjectFileFormDataFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};
