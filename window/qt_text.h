#pragma once

// The codec speaks std::u16string, the window QString; both hold the same 16-bit characters.

#include <QString>
#include <QStringView>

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

/// The characters of text without a copy, for as long as text lives unchanged.
inline std::u16string_view ToU16View(QStringView text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace blankwhisper
