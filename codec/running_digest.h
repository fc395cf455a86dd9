#pragma once

#include <xxhash.h>

#include <cstdint>
#include <memory>
#include <span>

namespace blankwhisper {

/// The XXH3 digest and the length of a stream of bytes fed to it piece by piece: enough to tell,
/// at the cost of one pass over each piece, whether two streams carried the same bytes.
class RunningDigest {
public:
    /// Throws std::bad_alloc when the hash state cannot be allocated.
    RunningDigest();

    /// Starts a new, empty stream.
    void Reset();

    void Add(std::span<const char> bytes);

    std::uint64_t length() const { return m_length; }

    /// Same length and same digest.
    bool Matches(const RunningDigest& other) const;

private:
    struct FreeState {
        void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
    };

    std::unique_ptr<XXH3_state_t, FreeState> m_state;
    std::uint64_t m_length = 0;
};

} // namespace blankwhisper
