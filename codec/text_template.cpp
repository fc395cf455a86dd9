/*
 * Fills a template in one left-to-right scan, copying the literal text and replacing each {name}
 * that a given hole names; values are appended and never scanned again.
 */
#include "text_template.h"

#include <algorithm>

namespace blankwhisper {

std::u16string FillTemplate(std::u16string_view form, std::initializer_list<TextHole> holes)
{
    std::u16string text;
    text.reserve(form.size());
    std::size_t position = 0;
    while (position < form.size()) {
        const std::size_t open = form.find(u'{', position);
        if (open == std::u16string_view::npos) {
            text += form.substr(position);
            break;
        }
        text += form.substr(position, open - position);
        const std::size_t close = form.find(u'}', open + 1);
        const auto hole = close == std::u16string_view::npos
            ? holes.end()
            : std::ranges::find(holes, form.substr(open + 1, close - open - 1), &TextHole::name);
        // An unknown or unclosed hole emits only its '{' and resumes just after it: in "{x{path}"
        // the name "x{path" is unknown, so the scan restarts at "x" and still fills {path}.
        if (hole == holes.end()) {
            text += u'{';
            position = open + 1;
        } else {
            text += hole->value;
            position = close + 1;
        }
    }
    return text;
}

} // namespace blankwhisper
