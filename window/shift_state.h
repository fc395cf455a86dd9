#pragma once

// The modifier keys of a key press as the window's key handlers take them.

#include <Qt>

namespace blankwhisper {

inline constexpr int ShiftFlag = 1;
inline constexpr int CtrlFlag = 2;
inline constexpr int AltFlag = 4;

/// Shift 1, Ctrl 2 and Alt 4, added up; any other modifier does not count.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

} // namespace blankwhisper
