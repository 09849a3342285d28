#pragma once

// Registers the windows of the rate and service tables with the FormRegistry.
void RegisterRatesForms();
