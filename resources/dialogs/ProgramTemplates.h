#pragma once

// Registers every dialog template of the viewer, so that its dialogs find them by id. The application calls
// it once at start-up, before any dialog is made; tests call it too. Calling it again changes nothing.
void RegisterProgramTemplates();
