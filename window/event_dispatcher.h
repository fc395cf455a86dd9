#pragma once

// Qt's own event dispatcher in place of GLib's. Encrypt yields once for every space it writes, and
// a pass through the events with nothing pending costs about half as much with Qt's own; typing,
// input methods (over D-Bus) and the clipboard work alike with either.

namespace blankwhisper {

/// Call before the application object is made.
void ChooseEventDispatcher();

} // namespace blankwhisper
