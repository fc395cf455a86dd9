#pragma once

#include <cstddef>

namespace blankwhisper {

/// Whether the process could map `bytes` more bytes of memory now. Asked before work that would
/// fail badly part way for lack of memory: the mapping is never touched, so the question costs no
/// memory, and it is given back at once.
bool AddressSpaceHasRoom(std::size_t bytes);

} // namespace blankwhisper
