/*
 * Turns the raw names of an export file into tag and group names by replacing characters one for
 * one. The two coerce functions first refuse empty or over-long text and then pick the replacement
 * rule from the naming style, while the partition functions cut or join the text and use a fixed
 * rule. Nothing here keeps state or checks for duplicates, so making a name unique is left to the
 * caller.
 */
#include "drivers/honeywell_roc/hw_hc900_eth/export/export_names.h"

#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"

namespace nx::hc900 {
namespace {

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsNameCharacter(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'_'; }

bool Fits(std::u16string_view text) { return !text.empty() && text.size() <= kMaxExportNameLength; }

// Every character `replaced` says so becomes '_'; a leading '_' then becomes `lead`.
template <typename Replaced>
std::u16string Replace(std::u16string_view text, Replaced replaced, char16_t lead) {
  std::u16string name(text);
  for (char16_t& c : name) {
    if (replaced(c)) c = u'_';
  }
  // Runs after the loop, so a '_' that was already in the text counts as well: with lead '0' both
  // ".PV" and "_PV" become "0PV".
  if (!name.empty() && name.front() == u'_') name.front() = lead;
  return name;
}

bool IsDotOrQuote(char16_t c) { return c == u'.' || c == u'"'; }

// Legacy names: a first character that `first` refuses becomes `lead`, every later one that
// is no name character '_'.
template <typename First>
std::u16string Legacy(std::u16string_view text, First first, char16_t lead) {
  std::u16string name(text);
  for (char16_t& c : name) {
    if (!IsNameCharacter(c)) c = u'_';
  }
  // Tests the original first character, not the replaced one, and needs non-empty text, which Fits
  // has ensured in both callers. The character is overwritten, not prefixed: block "7AB" becomes
  // "AAB".
  if (!first(text.front())) name.front() = lead;
  return name;
}

}  // namespace

std::optional<std::u16string> CoerceTagName(std::u16string_view text, std::int32_t style) {
  if (!Fits(text)) return std::nullopt;
  if (style == kLegacyNaming)
    return Legacy(
        text, [](char16_t c) { return IsLetter(c) || IsDigit(c); }, u'0');
  if (style == kEnhancedNaming) return Replace(text, IsDotOrQuote, u'0');
  return std::u16string(text);
}

std::optional<std::u16string> CoerceBlockName(std::u16string_view text, std::int32_t style) {
  if (!Fits(text)) return std::nullopt;
  if (style == kLegacyNaming) return Legacy(text, IsLetter, u'A');
  if (style == kEnhancedNaming)
    return Replace(
        text, [](char16_t c) { return IsDotOrQuote(c) || c == u'\\'; }, u'A');
  return std::u16string(text);
}

std::u16string_view StripBlockPrefix(std::u16string_view text, std::u16string_view block) {
  // The size test keeps at least one character: "BLOCK." in block "BLOCK" stays whole. The
  // comparison is case-sensitive.
  if (!block.empty() && text.size() > block.size() + 1 && text.starts_with(block)) {
    text.remove_prefix(block.size() + 1);
  }
  return text;
}

PartitionName SplitPartitionTagName(std::u16string_view text) {
  const std::size_t dot = text.find(u'.');
  // Only the first '.' splits. "X." gives an empty name, which the caller has to refuse.
  if (dot == std::u16string_view::npos) return {.prefix = {}, .name = Replace(text, IsDotOrQuote, u'0')};
  return {.prefix = std::u16string(text.substr(0, dot)), .name = Replace(text.substr(dot + 1), IsDotOrQuote, u'0')};
}

std::u16string BuildPartitionGroup(std::u16string_view partition, std::u16string_view type,
                                   std::u16string_view prefix) {
  const auto part = [](std::u16string_view text) {
    return Replace(
        text, [](char16_t c) { return c == u'\\'; }, u'_');
  };
  // Each part loses its own '\' before the joining, so only the separators made here create group
  // levels: partition "A\B" with type "Variable" gives "A_B\Variable".
  std::u16string path = part(partition) + u'\\' + part(type);
  if (!prefix.empty()) path += u'\\' + part(prefix);
  return Replace(path, IsDotOrQuote, u'A');
}

}  // namespace nx::hc900
