#include "box_room.h"

#include "codec/address_space.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace blankwhisper {

namespace {

// The address space that Qt 6.4 takes at its peak for a text in a shown box, with a quarter or
// more to spare. Measured under Xvfb from the growth of the process's peak size while a box
// takes the text and paints it: replacing the whole text took about 10 bytes a character and 150
// to 180 a line (a block of the document), pasting it about 26 a character and 320 a line, and
// laying out one long line about 150 a character; a one-line box lays out its whole text, and
// took about 120 bytes a character for a million.
struct Cost {
    std::uint64_t perCharacter;
    std::uint64_t perLine;
};
constexpr Cost ReplaceCost{14, 220};
constexpr Cost InsertCost{32, 400};
constexpr std::uint64_t LayoutPerCharacter = 200;
constexpr std::uint64_t LineBoxPerCharacter = 160;
// What a small text may take besides: a few pages of layout and painting.
constexpr std::uint64_t Base = 1024 * 1024;

void RequireRoom(std::uint64_t bytes)
{
    if (bytes > SIZE_MAX || !AddressSpaceHasRoom(static_cast<std::size_t>(bytes)))
        throw std::bad_alloc();
}

std::uint64_t Count(qsizetype count)
{
    return static_cast<std::uint64_t>(std::max<qsizetype>(count, 0));
}

} // namespace

void RequireRoomInMultiLineBox(const TextShape& shape, BoxWrite write)
{
    // Each term stays far below 2^64: a text has fewer than 2^62 characters.
    const Cost cost = write == BoxWrite::Replace ? ReplaceCost : InsertCost;
    RequireRoom(Base + cost.perCharacter * Count(shape.characters) + cost.perLine * Count(shape.lineBreaks)
                + LayoutPerCharacter * Count(shape.longestLine));
}

void RequireRoomInLineBox(qsizetype characters)
{
    RequireRoom(Base + LineBoxPerCharacter * Count(characters));
}

} // namespace blankwhisper
