#pragma once

// The states of the keyboard's lock keys, read from the X keyboard extension. Where they cannot
// be read (no X display: Wayland without X, offscreen) they are unknown.

#include <functional>

struct LockKeyStates {
    bool known = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

LockKeyStates ReadLockKeyStates();
// Tests: replaces the reader (an empty function goes back to the X keyboard extension).
void SetLockKeyReader(std::function<LockKeyStates()> reader);
