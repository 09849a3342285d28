/*
 * Maps a native key code and the Shift state to a character by direct index into a constant table,
 * so a call neither asks the active keyboard layout nor keeps any state.
 */
#include "counter/UsKeyLayout.h"

#include <array>
#include <utility>

namespace {

// Key codes 10 to 61 of the main block, unshifted and shifted; blanks type nothing.
constexpr char kFirst = 10;
constexpr std::array<std::pair<char, char>, 52> kKeys{{
    {'1', '!'},  {'2', '@'}, {'3', '#'}, {'4', '$'},  {'5', '%'}, {'6', '^'}, {'7', '&'},
    {'8', '*'},  {'9', '('}, {'0', ')'}, {'-', '_'},  {'=', '+'}, {0, 0},     {0, 0}, // 22 Backspace, 23 Tab
    {'q', 'Q'},  {'w', 'W'}, {'e', 'E'}, {'r', 'R'},  {'t', 'T'}, {'y', 'Y'}, {'u', 'U'},
    {'i', 'I'},  {'o', 'O'}, {'p', 'P'}, {'[', '{'},  {']', '}'}, {0, 0},     {0, 0}, // 36 Return, 37 Ctrl
    {'a', 'A'},  {'s', 'S'}, {'d', 'D'}, {'f', 'F'},  {'g', 'G'}, {'h', 'H'}, {'j', 'J'},
    {'k', 'K'},  {'l', 'L'}, {';', ':'}, {'\'', '"'}, {'`', '~'}, {0, 0}, // 50 Shift
    {'\\', '|'}, {'z', 'Z'}, {'x', 'X'}, {'c', 'C'},  {'v', 'V'}, {'b', 'B'}, {'n', 'N'},
    {'m', 'M'},  {',', '<'}, {'.', '>'}, {'/', '?'},
}};

} // namespace

QChar UsLayoutChar(quint32 nativeScanCode, bool shift) {
    // The range test comes first because the unsigned subtraction below would wrap for codes under
    // 10. Code 24 with Shift gives index 14, the pair q and Q, and so Q; code 62 gives a null
    // character.
    if (nativeScanCode < quint32(kFirst) || nativeScanCode >= quint32(kFirst) + kKeys.size())
        return {};
    const auto& key = kKeys[nativeScanCode - quint32(kFirst)];
    const char c = shift ? key.second : key.first;
    return c ? QChar(QLatin1Char(c)) : QChar();
}
