/*
 * Builds connect strings and quoted SQL identifiers out of configured texts, and gives nothing
 * instead of a text when a part is refused. The two connect-string builders differ in how they
 * write a value and in which characters they refuse. QuoteQualifiedName splits a dotted name and
 * passes its parts through QuoteIdentifier, so the same checks hold for plain and qualified names.
 */
#include "common/odbc/connect_string.h"

#include <algorithm>

namespace nx::odbc {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsPlainWord(const std::u16string& text) {
  if (text.empty() || IsAsciiDigit(text.front())) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_'; });
}

}  // namespace

std::optional<std::u16string> BuildConnectString(const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
  std::u16string text;
  for (const auto& [key, value] : pairs) {
    // The explicit count of 2 puts the NUL into the searched set; without it the literal would end
    // at '}'. An empty list of pairs gives an empty text, not a refusal.
    if (!IsPlainWord(key) || value.find_first_of(std::u16string(u"}\0", 2)) != std::u16string::npos)
      return std::nullopt;
    if (!text.empty()) text += u';';
    text += key + u"={" + value + u'}';
  }
  return text;
}

std::optional<std::u16string> BuildPlainConnectString(
    const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
  std::u16string text;
  for (const auto& [key, value] : pairs) {
    if (!IsPlainWord(key) || value.find_first_of(std::u16string(u";{}\0", 4)) != std::u16string::npos)
      return std::nullopt;
    if (!text.empty()) text += u';';
    text += key + u'=' + value;
  }
  return text;
}

std::optional<std::u16string> QuoteIdentifier(const std::u16string& name, const std::u16string& quote) {
  if (name.empty() || name.size() > kMaxIdentifierLength) return std::nullopt;
  if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; })) return std::nullopt;
  // ODBC drivers report a single blank when they have no identifier quote.
  const bool quoted = !quote.empty() && quote != u" ";
  if (!quoted) return IsPlainWord(name) ? std::optional(name) : std::nullopt;
  if (name.find(quote) != std::u16string::npos) return std::nullopt;
  return quote + name + quote;
}

// Splits from the right: "a.b.c.d" gives name "d", schema "c" and catalogue "a.b".
QualifiedName SplitQualifiedName(const std::u16string& qualified) {
  QualifiedName parts;
  const size_t last = qualified.rfind(u'.');
  parts.name = last == std::u16string::npos ? qualified : qualified.substr(last + 1);
  // With the only dot at index 0, last - 1 would wrap round and the search below would find the
  // same dot again.
  if (last == std::u16string::npos || last == 0) return parts;
  const size_t before = qualified.rfind(u'.', last - 1);
  parts.schema =
      before == std::u16string::npos ? qualified.substr(0, last) : qualified.substr(before + 1, last - before - 1);
  if (before != std::u16string::npos) parts.catalog = qualified.substr(0, before);
  return parts;
}

std::optional<std::u16string> QuoteQualifiedName(const std::u16string& qualified, const std::u16string& quote) {
  const QualifiedName parts = SplitQualifiedName(qualified);
  std::u16string quoted;
  for (const std::u16string* part : {&parts.catalog, &parts.schema}) {
    // Missing leading parts are skipped, but an empty schema after a catalogue, as in "a..t",
    // reaches QuoteIdentifier and is refused.
    if (part->empty() && quoted.empty()) continue;
    const auto text = QuoteIdentifier(*part, quote);
    if (!text.has_value()) return std::nullopt;
    quoted += *text + u'.';
  }
  const auto name = QuoteIdentifier(parts.name, quote);
  if (!name.has_value()) return std::nullopt;
  return quoted + *name;
}

}  // namespace nx::odbc
