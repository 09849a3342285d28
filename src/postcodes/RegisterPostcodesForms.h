#pragma once

// Registers the windows of the post-code directory and address stickers with the FormRegistry.
void RegisterPostcodesForms();
