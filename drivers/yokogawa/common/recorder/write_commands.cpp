/*
 * Turns the value written to a tag into the bytes of a recorder command. WriteCommand takes the
 * channel and other numbers from the tag's fields, picks a protocol builder by command number and
 * passes on its result. NeedsAdmin and NeedsMath sort the same numbers, but WriteCommand doesn't
 * consult them, so a caller has to ask them itself.
 */
#include "drivers/yokogawa/common/recorder/write_commands.h"

#include <cmath>

#include "drivers/kit/values/number_value.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/tag_fields.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"
#include "platform/win/time.h"

namespace nx::yokogawa::recorder {
namespace {

std::string TextOfValue(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return text::Utf16ToUtf8(ViewOf(text));
}

// The value in the channel's raw units, truncated.
long long RawUnits(double value, int channel, const RecorderConfiguration& config) {
  // Guards the index into the scales; a channel outside the range yields 0.
  if (channel < 0 || channel > kHighestChannel) return 0;
  const ChannelScale& scale = config.scales[static_cast<std::size_t>(channel)];
  // Dividing by the scale's power of ten gives the raw count: with exponent -2, 12.5 becomes 1250.
  // A logarithmic scale uses its setpoint exponent instead.
  return kit::TruncatedToInt64(value * std::pow(10.0, -(scale.logScale ? scale.setpointExponent : scale.exponent)));
}

}  // namespace

bool NeedsAdmin(int command) {
  return command == kWriteCommData || command == kWriteAlarmReset || command == kWriteCommand ||
         command == kWriteDisplayRate || command == kWriteMessage || command == kWriteMessageScreen;
}
// Communication data is in both lists, so it needs the administrator level as well as the math
// option.
bool NeedsMath(int command) { return command == kWriteCommData || command == kWriteMathControl; }

ClockTime LocalClock() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {.year = now.wYear,
          .month = now.wMonth,
          .day = now.wDay,
          .hour = now.wHour,
          .minute = now.wMinute,
          .second = now.wSecond};
}

// An empty result comes either from a builder or from a command number without a case, such as
// kWriteReset.
std::optional<std::string> WriteCommand(const CScanTag& record, int command, const RecorderConfiguration& config) {
  const RecorderTagFields& fields = RecorderFieldsOf(record);
  const double value = record.writeValue.GetDouble();
  switch (command) {
    case kWriteSetpoint:
      return AlarmSetpointWrite(fields.number, fields.suffixNumber, RawUnits(value, fields.number, config));
    case kWriteCommData:
      return CommDataWrite(fields.number, value);
    case kWriteMathControl:
      return MathControlWrite(record.writeValue.GetShort());
    case kWriteAlarmReset:
      return AlarmAcknowledgeWrite();
    case kWriteCommand:
      return CommandTextWrite(TextOfValue(record));
    case kWritePreScreen:
      return PreScreenWrite();
    case kWriteSetTime:
      // The written value is ignored; the time is taken as the command is built.
      return ClockSetCommand(LocalClock());
    case kWriteHighChannel:
      return ExternalChannelWrite(fields.number, RawUnits(value, fields.number, config));
    case kWriteDisplayRate:
      return DisplayRateWrite(record.writeValue.GetShort());
    case kWriteMessage:
      return MessageWrite(fields.number, TextOfValue(record));
    case kWriteMessageScreen:
      return MessageScreenWrite(fields.number, record.writeValue.GetShort());
    case kWriteBatch:
      return BatchWrite(fields.number, TextOfValue(record), fields.group);
    default:
      // The mode commands are consecutive, so 13 to 15 become modes 0 to 2; renumbering them would
      // change the mode sent.
      if (command >= kWriteNormalMode && command <= kWriteClearMode)
        return OperationModeWrite(command - kWriteNormalMode);
      return std::nullopt;
  }
}

}  // namespace nx::yokogawa::recorder
