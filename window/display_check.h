#pragma once

// Whether the window has a display to open on, asked before Qt starts: Qt would end the program
// with a fatal text of several lines and a core dump where one line says what is missing.

#include <QString>

namespace blankwhisper {

/// One line that says why the window cannot open, or an empty text when a display answers or
/// the platform chosen with -platform or QT_QPA_PLATFORM needs none (offscreen, minimal, vnc...).
/// Call before the application object is made, with the program's arguments.
QString MissingDisplay(int argc, const char* const* argv);

} // namespace blankwhisper
