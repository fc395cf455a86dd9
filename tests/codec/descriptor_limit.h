#pragma once

// Running out of file descriptors on purpose, in a child process: a limit that the descriptors
// already open fill.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace blankwhisper {

/// Lets the process open no descriptor beyond those it holds, until LiftDescriptorLimit: the soft
/// limit becomes the lowest free descriptor number, below which every number is taken.
inline void LimitDescriptorsToThoseOpen()
{
    const int lowestFree = ::open("/", O_PATH | O_CLOEXEC);
    ::close(lowestFree);
    rlimit descriptors{};
    ::getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &descriptors);
}

/// Raises the descriptor limit again, to the most the process may have.
inline void LiftDescriptorLimit()
{
    rlimit descriptors{};
    ::getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = descriptors.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &descriptors);
}

} // namespace blankwhisper
