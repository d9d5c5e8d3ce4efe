#include "drivers/protocols/roc/device_identity.h"

#include <algorithm>
#include <array>

#include "drivers/protocols/roc/roc_frames.h"

namespace nx::protocols::roc {
namespace {

constexpr std::string_view kVersionMark = "Ver";
constexpr std::array<std::size_t, 3> kIoMapEntries = {160, 240, 224};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string VersionTextOf(std::span<const std::uint8_t> values) {
  const auto text = values.first(std::min(values.size(), kVersionTextBytes));
  return {text.begin(), std::find(text.begin(), text.end(), 0)};
}

std::optional<float> FirmwareOf(std::string_view versionText) {
  const std::size_t mark = versionText.find(kVersionMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = versionText.substr(mark + kVersionMark.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  double whole = 0;
  double fraction = 0;
  double scale = 1;
  bool point = false;
  for (const char c : rest) {
    if (c == '.' && !point) {
      point = true;
    } else if (!IsDigit(c)) {
      break;
    } else if (point) {
      scale /= 10;
      fraction += (c - '0') * scale;
    } else {
      whole = whole * 10 + (c - '0');
    }
  }
  return static_cast<float>(whole + fraction);
}

void TakeVersionText(std::span<const std::uint8_t> values, std::string& text, float& firmware) {
  text = VersionTextOf(values);
  if (const auto named = FirmwareOf(text)) firmware = *named;
}

std::optional<std::size_t> IoMapFrameBytes(std::uint8_t kind) {
  if (kind >= kIoMapEntries.size()) return std::nullopt;
  return kHeaderBytes + kIoMapEntries[kind] + kCrcBytes;
}

}  // namespace nx::protocols::roc
