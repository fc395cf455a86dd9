// The window tests run under the event dispatcher that the program chooses: chosen here, before
// QTEST_MAIN makes the application.

#include "window/event_dispatcher.h"

namespace {

[[maybe_unused]] const bool chosen = (blankwhisper::ChooseEventDispatcher(), true);

} // namespace
