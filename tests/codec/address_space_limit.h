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

/// Lets the process map only `headroom` more bytes than it has mapped now, until
/// LiftAddressSpaceLimit: only the soft limit is lowered, so that it can be raised again.
inline void LimitAddressSpaceToCurrentPlus(std::size_t headroom)
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit addressSpace{};
    ::getrlimit(RLIMIT_AS, &addressSpace);
    addressSpace.rlim_cur = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    ::setrlimit(RLIMIT_AS, &addressSpace);
}

/// Raises the address-space limit again, to the most the process may have.
inline void LiftAddressSpaceLimit()
{
    rlimit addressSpace{};
    ::getrlimit(RLIMIT_AS, &addressSpace);
    addressSpace.rlim_cur = addressSpace.rlim_max;
    ::setrlimit(RLIMIT_AS, &addressSpace);
}

} // namespace blankwhisper
