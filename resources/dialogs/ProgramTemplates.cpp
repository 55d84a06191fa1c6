/*
 * Passes each dialog template the program defines to RegisterDialogTemplate, one call per
 * template, with the includes bringing in every template header; the dialog code then finds each
 * template by its id. The calculated channel pages are the only ones registered through a loop,
 * because their header gives them as a range rather than as single names.
 */
#include "resources/dialogs/ProgramTemplates.h"

#include "resources/dialogs/AboutDialogTemplate.h"
#include "resources/dialogs/BarTemplates.h"
#include "resources/dialogs/CalcChannelDialogTemplates.h"
#include "resources/dialogs/CalcChannelPageTemplates.h"
#include "resources/dialogs/ChannelPageTemplates.h"
#include "resources/dialogs/ConvertFileDialogTemplate.h"
#include "resources/dialogs/GExportDialogTemplate.h"
#include "resources/dialogs/LabelDialogTemplates.h"
#include "resources/dialogs/MMCFormatDialogTemplate.h"
#include "resources/dialogs/ModuleDialogTemplates.h"
#include "resources/dialogs/PrintDialogTemplates.h"
#include "resources/dialogs/ProfileDialogTemplate.h"
#include "resources/dialogs/SelectActiveChannelTemplate.h"
#include "resources/dialogs/SessionInfoDialogTemplate.h"
#include "resources/dialogs/ToolWindowTemplates.h"
#include "resources/dialogs/TxtExportDialogTemplate.h"
#include "resources/dialogs/UserSettingTemplates.h"

// Each call registers one template from the headers above, and no call reads what an earlier one
// registered.
void RegisterProgramTemplates() {
    RegisterDialogTemplate(kToolBar1Template);
    RegisterDialogTemplate(kToolBar2Template);
    RegisterDialogTemplate(kToolBar3Template);
    RegisterDialogTemplate(kStatusBarTemplate);
    RegisterDialogTemplate(kConvertFileDialogTemplate);
    RegisterDialogTemplate(kMMCFormatDialogTemplate);
    RegisterDialogTemplate(kLabelSettingDialogTemplate);
    RegisterDialogTemplate(kGoToLabelDialogTemplate);
    RegisterDialogTemplate(kDelLabelDialogTemplate);
    RegisterDialogTemplate(kProfileDialogTemplate);
    RegisterDialogTemplate(kModuleDialogTemplate);
    RegisterDialogTemplate(kAddModuleDialogTemplate);
    RegisterDialogTemplate(kConfigModuleDialogTemplate);
    RegisterDialogTemplate(kChannelSettingPage1Template);
    RegisterDialogTemplate(kChannelSettingPage2Template);
    RegisterDialogTemplate(kProfileSettingPage1Template);
    RegisterDialogTemplate(kProfileSettingPage2Template);
    RegisterDialogTemplate(kProfileSettingPage3Template);
    RegisterDialogTemplate(kSelectActiveChannelDialogTemplate);
    // The three tool windows share one header, as do the user setting dialog and its three pages;
    // each template still needs its own call.
    RegisterDialogTemplate(kAnalogValuesWindowTemplate);
    RegisterDialogTemplate(kDigitalValuesWindowTemplate);
    RegisterDialogTemplate(kActiveChannelWindowTemplate);
    // Every entry of kCalcChannelPageTemplates is registered, so a page added to that range needs
    // no new line here.
    for (const DialogTemplate& page : kCalcChannelPageTemplates)
        RegisterDialogTemplate(page);
    // The calculated channel dialog and its sheet are templates of their own, apart from the pages
    // registered by the loop.
    RegisterDialogTemplate(kCalcChannelDialogTemplate);
    RegisterDialogTemplate(kCalcChannelSheetTemplate);
    // The three print templates are declared together in PrintDialogTemplates.h, and each one is
    // registered here.
    RegisterDialogTemplate(kPrintSetupDialogTemplate);
    RegisterDialogTemplate(kDefinePrintCaptionDialogTemplate);
    RegisterDialogTemplate(kDefinePrintLegendDialogTemplate);
    RegisterDialogTemplate(kGExportDialogTemplate);
    RegisterDialogTemplate(kTxtExportDialogTemplate);
    RegisterDialogTemplate(kSessionInfoDialogTemplate);
    RegisterDialogTemplate(kUserSettingDialogTemplate);
    RegisterDialogTemplate(kUserSettingPage1Template);
    RegisterDialogTemplate(kUserSettingPage2Template);
    RegisterDialogTemplate(kUserSettingPage3Template);
    RegisterDialogTemplate(kAboutDialogTemplate);
}
