// The readable text of a rich text (RTF) document, for a text control: paragraphs and line
// breaks become CR LF, tabs stay, escaped and Unicode characters are decoded, and the
// groups that hold no text (font and colour tables, style sheets, document information,
// pictures, and every "\*" destination) are left out. Content that is no RTF is taken as
// 8-bit text. The reader keeps no stack: any nesting, however deep or unbalanced, costs
// nothing, and the text is never longer than the input.
#pragma once

#include <string>
#include <string_view>

namespace nx::text {

std::u16string RtfToText(std::string_view rtf);

}  // namespace nx::text
