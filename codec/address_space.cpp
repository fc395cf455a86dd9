/*
 * Probes for free address space by mapping an untouched private anonymous region and unmapping it
 * at once.
 */
#include "address_space.h"

#include <sys/mman.h>

namespace blankwhisper {

bool AddressSpaceHasRoom(std::size_t bytes)
{
    // mmap refuses a length of zero, so zero bytes is answered as room without asking.
    if (bytes == 0)
        return true;
    void* const room = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, bytes);
    return true;
}

} // namespace blankwhisper
