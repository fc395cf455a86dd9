#pragma once

// Running short of memory on purpose, in a child process: an address-space limit a little above
// what the process already holds.

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace blankwhisper {

/// AddressSanitizer reserves terabytes of address space, so no such limit can hold under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSpaceCanBeLimited = false;
#else
inline constexpr bool AddressSpaceCanBeLimited = true;
#endif

/// Lets the process map only `headroom` more bytes than it has mapped now.
inline void LimitAddressSpaceToCurrentPlus(std::size_t headroom)
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit addressSpace{limit, limit};
    ::setrlimit(RLIMIT_AS, &addressSpace);
}

} // namespace blankwhisper
