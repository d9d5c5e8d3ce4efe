/*
 * Splits text by searching in turn for the start and the end of each entry, and removes entries by
 * compacting the list in place.
 */
#include "drivers/snmp/drv_snmp/text_lists.h"

#include <algorithm>

namespace nx::snmp {

TextList SplitText(std::u16string_view text, std::u16string_view delimiters) {
  TextList list;
  if (text.empty()) return list;
  const auto npos = std::u16string_view::npos;
  std::size_t i = text.find_first_not_of(delimiters);
  const std::size_t leading = i == npos ? text.size() : i;
  list.insert(list.end(), leading, std::u16string());
  if (i == npos) {
    list.emplace_back();
    return list;
  }
  while (i < text.size()) {
    std::size_t j = text.find_first_of(delimiters, i);
    if (j == npos) j = text.size();
    list.emplace_back(text.substr(i, j - i));
    std::size_t k = j < text.size() ? text.find_first_not_of(delimiters, j) : npos;
    if (k == npos) k = text.size();
    // A lone delimiter only separates; in a::b the run spans j = 1 to k = 3, so two empty entries
    // go in.
    if (k - j > 1) list.insert(list.end(), k - j, std::u16string());
    i = k;
  }
  return list;
}

// `entry` must not view text inside `list`, as it is read again after the erase.
std::u16string RemoveFromList(TextList& list, std::u16string_view entry) {
  const auto removed = std::remove(list.begin(), list.end(), entry);
  if (removed == list.end()) return {};
  list.erase(removed, list.end());
  return std::u16string(entry);
}

}  // namespace nx::snmp
