/*
 * Looks up format words, either at the end of an address or by their letters alone; the first
 * match in table order wins.
 */
#include "drivers/protocols/s7/format_words.h"

namespace nx::protocols::s7 {

bool EndsWithWord(std::u16string_view text, const FormatWord& word) {
  if (!text.ends_with(word.letters)) return false;
  if (!word.afterComma) return true;
  const std::size_t comma = text.size() - word.letters.size();
  // The comma keeps "INT" from matching the end of ",DINT"; text without anything before the
  // letters has none.
  return comma > 0 && text[comma - 1] == u',';
}

const FormatWord* WordAtEnd(std::u16string_view text, std::span<const FormatWord> words) {
  for (const FormatWord& word : words) {
    if (EndsWithWord(text, word)) return &word;
  }
  return nullptr;
}

const FormatWord* FindFormatWord(std::u16string_view letters) {
  for (const FormatWord& word : kFormatWords) {
    if (word.letters == letters) return &word;
  }
  return nullptr;
}

}  // namespace nx::protocols::s7
