/*
 * Maps a window's class name to its help context through a fixed table, falling back to the main
 * context.
 */
#include "shell/ContextHelp.h"

#include <array>
#include <utility>

namespace {

// Several classes share a context; the count in the array type must match the number of entries.
constexpr std::array<std::pair<std::string_view, UINT>, 23> kContexts{{
    {"CConvertFileDialog", 40602},
    {"CTavikOpenFileDialog", 40604},
    {"CTavikSaveAsFileDialog", 40606},
    {"CTxtExportDialog", 40607},
    {"CGExportDialog", 40608},
    {"CPrintSetupDialog", 40611},
    {"MMCFormatDialog", 40612},
    {"CTavikActiveChannelSettingDialog", 41301},
    {"CTavikAChannelValueDialog", 41401},
    {"CTavikBChannelValueDialog", 41401},
    {"CSessionInfoDialog", 40616},
    {"CLabelSettingDialog", 40621},
    {"CDelLabelDialog", 40622},
    {"CGoToLabelDialog", 40622},
    {"CChannelSettingPropertySheet", 40624},
    {"CProfileDialog", 40627},
    {"CProfilePropertySheet", 40627},
    {"CModuleDialog", 40631},
    {"CAddModuleDialog", 40631},
    {"CConfigModuleDialog", 40631},
    {"CUserSettingDialog", 40632},
    {"CCalcChannelDialog", 40636},
    {"CCalcChannelSheet", 40636},
}};

} // namespace

UINT HelpContextOfClass(std::string_view className) {
    // The match is linear, exact and case-sensitive; the first entry with the name wins, and an
    // unknown or empty name gets kMainHelpContext.
    for (const auto& [name, context] : kContexts)
        if (name == className)
            return context;
    return kMainHelpContext;
}
