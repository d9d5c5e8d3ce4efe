/*
 * Builds the text line that carries one tag write to the unit and hands it back; nothing is sent
 * or kept here. MwWriteBytes picks the format by the tag's write command. Numeric commands go
 * through Line, which formats and ends the text, and channel values first pass InPlaces, which
 * makes them whole numbers. Free command text bypasses Line because it can be far longer than
 * Line's buffer.
 */
#include "drivers/yokogawa/yk_mw_eth/writes.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "drivers/kit/values/number_value.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/write_commands.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"
#include "drivers/yokogawa/yk_mw_eth/tag_fields.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

// Shifts the decimal point by the channel's places and drops the rest: 12.345 with 2 places gives
// 1234. Without a channel the value is taken as having no decimals.
long long InPlaces(double value, const mw::MwChannel* channel) {
  return kit::TruncatedToInt64(value * std::pow(10.0, channel != nullptr ? channel->places : 0));
}

// CR LF is added outside the 64-byte buffer, so the line end is present even if the text is cut at
// 63 characters.
template <typename... Args>
std::string Line(const char* format, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return std::string(text) + "\r\n";
}

}  // namespace

std::string ClockLine() {
  const ClockTime t = recorder::LocalClock();
  // The year is sent as two digits, so 2024 becomes 24.
  return Line("SD%02d/%02d/%02d,%02d:%02d:%02d", t.year % 100, t.month, t.day, t.hour, t.minute, t.second);
}

std::optional<std::string> MwWriteBytes(const CScanTag& record, const mw::MwUnit& unit) {
  const MwTagFields& fields = MwFieldsOf(record);
  const double value = record.writeValue.GetDouble();
  const bool math = fields.prefixKind == kCha;
  switch (fields.writeCommand) {
    case kWriteSetpoint:
      // Math channels carry an "A" before the number. Channel 5, level 2, value 12.5 with one
      // decimal place gives "SA 005,2,,125", or "SA A005,2,,125" for math.
      return Line(math ? "SA A%03d,%1d,,%lld" : "SA %03d,%1d,,%lld", fields.number, fields.level,
                  InPlaces(value, unit.Channel(math, fields.number)));
    case kWriteCommData:
      // Sent in exponent form without channel scaling: 1.5 goes out as 1.500000e+00.
      return Line("CM C0%03d,%e", fields.number, value);
    case kWriteMathControl:
      return Line("EX%1d", record.writeValue.GetShort());
    case kWriteOperation:
      return Line("DS%1d", record.writeValue.GetShort());
    case kWriteAlarmReset:
      return Line("AK 0");
    case kWriteClearError:
      return Line("CE0");
    case kWriteSetTime:
      return ClockLine();
    case kWriteOutput:
      return Line("SP%03d,%lld", fields.number, InPlaces(value, unit.Channel(false, fields.number)));
    case kWriteDigitalOutput:
      return Line("VD%03d,%s", fields.number, record.writeValue.GetBool() ? "ON" : "OFF");
    case kWriteCommand: {
      CString text;
      CVariantValue::ValueToText(record.writeValue, text);
      // The text is cut to the limit before the check below, so only the part that would be sent
      // can cause a refusal.
      const std::string bytes = text::Utf16ToUtf8(ViewOf(text)).substr(0, kCommandBytes);
      // A line end would carry a second command.
      if (bytes.find_first_of("\r\n") != std::string::npos) return std::nullopt;
      return bytes + "\r\n";
    }
    default:
      return std::nullopt;
  }
}

}  // namespace nx::yokogawa::yk_mw_eth
