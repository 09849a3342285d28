#pragma once

// Registers the windows of settings, password, compaction, back-up and restore with the FormRegistry.
void RegisterAdminForms();
