#pragma once

// The codec speaks std::u16string, the window QString; both hold the same 16-bit characters.

#include <QString>

#include <string>
#include <string_view>

namespace blankwhisper {

inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16String(const QString& text)
{
    return text.toStdU16String();
}

} // namespace blankwhisper
