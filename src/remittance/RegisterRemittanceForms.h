#pragma once

// Registers the windows of the remittance list, its slips and the closing window with the FormRegistry.
void RegisterRemittanceForms();
