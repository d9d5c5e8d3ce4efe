// Text lists: a text split at delimiter characters into its entries, and every copy of an
// entry taken out of such a list. Addresses split at ':' and module lists at ';'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nx::snmp {

using TextList = std::vector<std::u16string>;

// The entries of `text` between delimiters (any character of `delimiters` ends an entry). A
// run of r > 1 delimiters inside the text gives r empty entries, a leading run of r gives r,
// a text of delimiters only one more; a single trailing delimiter gives none.
TextList SplitText(std::u16string_view text, std::u16string_view delimiters);

// Erases every entry equal to `entry` (case matters), keeping the order of the others; the
// text removed, or empty when there was none.
std::u16string RemoveFromList(TextList& list, std::u16string_view entry);

}  // namespace nx::snmp
