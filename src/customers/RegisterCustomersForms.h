#pragma once

// Registers the windows of customers and goods with the FormRegistry.
void RegisterCustomersForms();
