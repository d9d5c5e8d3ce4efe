#include "platform/paths/paths.h"
#include "platform/text/compare.h"

namespace nx::paths {
namespace {

// Case-insensitive file names compare as their lower-case foldings, as text comparisons
// without case do everywhere else.
std::u16string FoldCase(std::u16string_view text) {
  std::u16string folded(text);
  text::MakeLower(folded);
  return folded;
}

// Greedy match with one backtrack point: the last '*' seen is retried one character
// further each time the rest of the pattern fails, which keeps the match linear in
// practice and never recursive.
bool MatchExactRule(std::u16string_view name, std::u16string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starAt = std::u16string_view::npos;
  std::size_t retryName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starAt = p++;
      retryName = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (starAt != std::u16string_view::npos) {
      p = starAt + 1;
      n = ++retryName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool MatchUnderRule(std::u16string_view name, std::u16string_view pattern) {
  if (MatchExactRule(name, pattern)) return true;
  constexpr std::u16string_view kAnyExtension = u".*";
  return pattern.ends_with(kAnyExtension) && name.find(u'.') == std::u16string_view::npos &&
         MatchExactRule(name, pattern.substr(0, pattern.size() - kAnyExtension.size()));
}

}  // namespace

bool MatchesWildcard(std::u16string_view name, std::u16string_view pattern, Case rule) {
  if (rule == Case::Sensitive) return MatchUnderRule(name, pattern);
  return MatchUnderRule(FoldCase(name), FoldCase(pattern));
}

bool SameFileName(std::u16string_view a, std::u16string_view b, Case rule) {
  if (rule == Case::Sensitive) return a == b;
  return FoldCase(a) == FoldCase(b);
}

}  // namespace nx::paths
