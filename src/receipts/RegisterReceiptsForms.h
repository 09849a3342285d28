#pragma once

// Registers the windows of receipts and envelopes with the FormRegistry.
void RegisterReceiptsForms();
