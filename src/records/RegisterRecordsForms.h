#pragma once

// Registers the windows of the service records subsystem ("frmPAYMain") with the FormRegistry.
void RegisterRecordsForms();
