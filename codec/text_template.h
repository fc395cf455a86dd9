#pragma once

// The system's texts are written whole, with holes such as {path} where a value goes.

#include <initializer_list>
#include <string>
#include <string_view>

namespace blankwhisper {

/// What goes into one hole of a text template: the hole {name} is replaced by `value`.
struct TextHole {
    std::u16string_view name;
    std::u16string_view value;
};

/// The template with each hole whose name is in `holes` replaced by its value. The template is
/// read once from left to right and a value is copied as it stands, never searched for holes:
/// a path or a character that holds braces comes out unchanged. Braces that name no given hole
/// stay as written.
std::u16string FillTemplate(std::u16string_view form, std::initializer_list<TextHole> holes);

} // namespace blankwhisper
