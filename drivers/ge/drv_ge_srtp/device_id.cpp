/*
 * Parses a device ID into an IPv4 address with a header-data flag and writes it back as text,
 * using one flag letter for both directions.
 */
#include "drivers/ge/drv_ge_srtp/device_id.h"

namespace nx::ge::srtp {
namespace {

constexpr char16_t kHeaderDataFlag = u'A';

}  // namespace

std::optional<kit::FlaggedIpv4> ParseGeDeviceId(std::u16string_view text) {
  kit::TextCursor cursor(text);
  const auto id = kit::ReadFlaggedIpv4(cursor, kHeaderDataFlag,
                                       {.blanksBeforeParts = true, .blanksAfterParts = false, .maxDigits = 3});
  if (!id) return std::nullopt;
  cursor.SkipBlanks();
  if (!cursor.AtEnd() || !kit::IsHostAddress(id->address)) return std::nullopt;
  return id;
}

std::u16string GeDeviceIdText(const kit::FlaggedIpv4& id) { return kit::FormatFlaggedIpv4(id, kHeaderDataFlag); }

}  // namespace nx::ge::srtp
