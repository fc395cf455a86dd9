/*
 * Keeps an XXH3 streaming state, freed through its deleter, beside a byte count: Reset clears
 * both, Add feeds both, and Matches compares the count before computing either digest.
 */
#include "running_digest.h"

#include <new>

namespace blankwhisper {

RunningDigest::RunningDigest() : m_state(XXH3_createState())
{
    if (!m_state)
        throw std::bad_alloc();
    // The new state is reset before any Add.
    Reset();
}

void RunningDigest::Reset()
{
    XXH3_64bits_reset(m_state.get());
    m_length = 0;
}

void RunningDigest::Add(std::span<const char> bytes)
{
    XXH3_64bits_update(m_state.get(), bytes.data(), bytes.size());
    m_length += bytes.size();
}

bool RunningDigest::Matches(const RunningDigest& other) const
{
    return m_length == other.m_length && XXH3_64bits_digest(m_state.get()) == XXH3_64bits_digest(other.m_state.get());
}

} // namespace blankwhisper
