/*
 * Walks text and pattern forward together and, on a mismatch, returns to the most recent '*'
 * instead of recursing. A bracket list is judged by a helper that also reports where the pattern
 * goes on.
 */
#include "server/opc/match_pattern.h"

#include <cwctype>

namespace nx::opc {

namespace {

char16_t Fold(char16_t c) { return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c))); }

// Matches `c` against the list that starts after '['; `end` receives the position after ']'.
// False with `end` = npos when the list is not closed.
bool InList(char16_t c, std::u16string_view pattern, std::size_t start, std::size_t& end) {
  std::size_t i = start;
  bool negate = false;
  if (i < pattern.size() && pattern[i] == u'!') {
    negate = true;
    ++i;
  }
  bool found = false;
  const char16_t folded = Fold(c);
  while (i < pattern.size() && pattern[i] != u']') {
    char16_t low = Fold(pattern[i]);
    char16_t high = low;
    // A '-' makes a range only between two characters: in "[a-]" the ']' closes the list, so 'a'
    // and '-' are both plain members.
    if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
      high = Fold(pattern[i + 2]);
      i += 2;
    }
    if (folded >= low && folded <= high) found = true;
    ++i;
  }
  if (i >= pattern.size()) {
    end = std::u16string_view::npos;
    return false;
  }
  end = i + 1;
  return found != negate;
}

}  // namespace

bool MatchPattern(std::u16string_view text, std::u16string_view pattern) {
  std::size_t t = 0, p = 0;
  // Where the last '*' was, to retry with one more character swallowed.
  std::size_t starPattern = std::u16string_view::npos, starText = 0;
  while (t < text.size()) {
    bool step = false;
    std::size_t next = p + 1;
    if (p < pattern.size()) {
      const char16_t pc = pattern[p];
      if (pc == u'*') {
        // A later '*' replaces the remembered one, so earlier stars are not retried.
        starPattern = ++p;
        starText = t;
        continue;
      }
      if (pc == u'?') {
        step = true;
      } else if (pc == u'#') {
        step = text[t] >= u'0' && text[t] <= u'9';
      } else if (pc == u'[') {
        step = InList(text[t], pattern, p + 1, next);
        if (next == std::u16string_view::npos) return false;
      } else {
        step = Fold(pc) == Fold(text[t]);
      }
    }
    if (step) {
      ++t;
      p = next;
    } else if (starPattern != std::u16string_view::npos) {
      // The star swallows one more character and the rest is tried again: for "*ab" on "aab", 'b'
      // fails at the second 'a', t goes back to 1, and "ab" then matches.
      p = starPattern;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Once the text is used up, only trailing stars may be left over.
  return p == pattern.size();
}

}  // namespace nx::opc
