#include "drivers/twincat_optilogic/adsdrv/generation/generated_tags.h"

#include <algorithm>

#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::adsdrv {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr int kMaxGroupLevels = 8;
// The sixth numeric field of a generated tag as this driver fills it.
constexpr DATATYPE kScaledTypeField = static_cast<DATATYPE>(9);

CString Wide(std::string_view text) { return CString(text::AnsiToUtf16(std::string(text)).c_str()); }

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return lower;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  return upper;
}

std::string TagNameOf(std::string_view name) {
  return name.starts_with('_') ? "U" + std::string(name) : std::string(name);
}

std::string GroupPathOf(std::string_view fullName, bool prefixEachLevel) {
  const std::size_t last = fullName.rfind('.');
  if (last == std::string_view::npos) return {};
  std::string_view levels = fullName.substr(0, last);
  if (levels.starts_with('.')) levels.remove_prefix(1);
  std::string path = !prefixEachLevel && fullName.starts_with('_') ? "U" : "";
  int count = 0;
  while (!levels.empty() && count < kMaxGroupLevels) {
    const std::size_t dot = levels.find('.');
    const std::string_view level = levels.substr(0, dot);
    if (count++ > 0) path += '\\';
    path += prefixEachLevel ? TagNameOf(level) : std::string(level);
    levels = dot == std::string_view::npos ? std::string_view() : levels.substr(dot + 1);
  }
  return path;
}

void GeneratedTags::Add(std::string_view fullName, std::string_view tagName, std::string_view address,
                        std::string_view comment, DATATYPE type, std::uint8_t access, bool upperCase) {
  const auto cased = [&](std::string_view text) { return upperCase ? UpperCase(text) : std::string(text); };
  GeneratedTagEntry entry;
  entry.groupPath = Wide(cased(GroupPathOf(fullName, !upperCase)));
  entry.name = Wide(cased(TagNameOf(tagName)));
  entry.address = Wide(cased(address));
  entry.description = Wide(LowerCase(comment));
  entry.dataType = type;
  entry.scanRate = kScanRateMs;
  entry.access = access == 1 ? 0 : 1;
  entry.respectFlag = 1;
  entry.scaledDataType = kScaledTypeField;
  m_builder.Add(std::move(entry));
}

void GeneratedTags::Unsupported(std::string_view fullName, std::string_view typeName) {
  FwLogMessage(strings::kGenerationTypeNotSupported, static_cast<const WCHAR*>(Wide(fullName)),
               static_cast<const WCHAR*>(m_deviceName), static_cast<const WCHAR*>(Wide(typeName)));
}

void GeneratedTags::SyntaxError(std::string_view fullName) {
  FwLogMessage(strings::kGenerationSyntaxError, static_cast<const WCHAR*>(Wide(fullName)),
               static_cast<const WCHAR*>(m_deviceName));
}

}  // namespace nx::adsdrv
