#pragma once

// The two lists that the group and unit picker and its dialog serve. Table and column names come
// from this fixed table only; PickMode merely chooses a row of it.

#include <QString>

struct SelectDataMode {
    const char16_t* pickMode;
    const char16_t* table;
    const char16_t* keyColumn;
    const char16_t* nameColumn;
    const char16_t* pickerCaption;
    const char16_t* listHeading;
    const char16_t* dialogLabel;
    const char16_t* addCaption;
};

// The mode that PickMode names, or nullptr for any other text.
const SelectDataMode* FindSelectDataMode(const QString& pickMode);

// Shown (error icon, title "รายงานสถานะ") when PickMode names neither list.
QString UnknownSelectDataModeText();
