#include "resources/dialogs/ProgramTemplates.h"

#include "resources/dialogs/ConvertFileDialogTemplate.h"

void RegisterProgramTemplates() {
    RegisterDialogTemplate(kConvertFileDialogTemplate);
}
