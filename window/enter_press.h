#pragma once

// Enter presses the button that has the focus, as Space does, while the window keeps no default
// button: Enter anywhere else presses nothing.

class QPushButton;

namespace blankwhisper {

/// Return and keypad Enter on the focused button click it.
void PressOnEnterWhenFocused(QPushButton& button);

} // namespace blankwhisper
