#pragma once

// Qt ends a program whose platform cannot start, with no display or one that refuses it, by a
// fatal text of several lines and a core dump. Qt alone chooses the platforms and the displays
// it tries; what it says while trying becomes one line that names where it looked, and status 1.

namespace blankwhisper {

/// Call right before the application object is made. Until PlatformStarted, Qt's messages are
/// read as they pass on, and what libraries write straight to stderr (libxcb a server's
/// refusal, libwayland a missing runtime folder) is held back. Should Qt start none of its
/// platforms, the program writes the one line to stderr and ends with status 1.
void WatchPlatformStart();

/// Call right after the application object is made: what was held back goes to stderr, and
/// messages go where they went before.
void PlatformStarted();

} // namespace blankwhisper
