#pragma once

// Registers the windows of the postal remittance summary and the service report with the FormRegistry.
void RegisterReportsForms();
