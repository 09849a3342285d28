#pragma once

// Registers the windows of the counter and its postal item and tender dialogs with the FormRegistry.
void RegisterCounterForms();
