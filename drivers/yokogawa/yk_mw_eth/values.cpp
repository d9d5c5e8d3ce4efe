/*
 * Turns what the unit's cache holds into tag values, without a request to the unit. DecodeMember
 * serves tags read in blocks: it fills the record and leaves the delivery to its caller.
 * ServeFromCache serves tags answered on their own: it gets a number, a text or nothing from
 * ValueOf, and delivers or invalidates the tag itself. Both find channels through ChannelOf and
 * convert numbers with SetNumber. Nothing known is kept apart from zero throughout, as an empty
 * optional or as false.
 */
#include "drivers/yokogawa/yk_mw_eth/values.h"

#include <optional>
#include <string>
#include <variant>

#include "common/contract/device.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/yokogawa/common/recorder/cached_values.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/yk_mw_eth/mw_link.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"
#include "drivers/yokogawa/yk_mw_eth/tag_fields.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

constexpr WORD kOutOfService = 0x1C;
constexpr std::size_t kDeviceIdCharacters = 64;

using Cached = std::optional<std::variant<double, std::string>>;

// Adapts the number to the record's data type first, then stores it; false means it could not be
// stored.
bool SetNumber(CScanTag& record, double value) {
  return kit::SetNumberValue(record.dataType, recorder::ForType(record.dataType, value), record.value);
}

// Any prefix other than kCha is looked up among the measuring channels. Null means the unit has no
// such channel configured.
const mw::MwChannel* ChannelOf(const CScanTag& record, const mw::MwUnit& unit) {
  const MwTagFields& fields = MwFieldsOf(record);
  return unit.Configured(fields.prefixKind == kCha, fields.number);
}

Cached ChannelItem(const CScanTag& record, const mw::MwUnit& unit) {
  const MwTagFields& fields = MwFieldsOf(record);
  // Handled before the channel lookup, because these tags ask about the whole range and name no
  // single channel.
  if (fields.suffixKind == kHigh || fields.suffixKind == kLow) {
    const ChannelLimits& limits = fields.prefixKind == kCha ? unit.math : unit.measuring;
    const int value = fields.suffixKind == kHigh ? limits.high : limits.low;
    return value == kNoChannel ? Cached{} : Cached{static_cast<double>(value)};
  }
  const mw::MwChannel* channel = ChannelOf(record, unit);
  if (channel == nullptr) return std::nullopt;
  // Levels count from 1. Level 0 wraps to a huge index, so the single test against 4 catches
  // levels both too low and too high.
  const auto level = static_cast<std::size_t>(fields.level - 1);
  switch (fields.suffixKind) {
    case kSetpoint:
      return level < 4 ? Cached{channel->setpoints[level]} : Cached{};
    case kAlarmType:
      if (level >= 4) return std::nullopt;
      // The same address gives the alarm type as text or as a number, depending on the tag's data
      // type.
      if (record.dataType == DATATYPE_STRING) return channel->alarmTexts[level];
      return static_cast<double>(channel->alarmTypes[level]);
    case kScaleHi:
      return channel->highScale;
    case kScaleLo:
      return channel->lowScale;
    case kUnit:
      return channel->unit;
    case kTag:
      return channel->tag;
    case kStatus:
      return channel->status;
    case kPrecision:
      return static_cast<double>(channel->places);
    default:
      return std::nullopt;
  }
}

Cached ValueOf(CScanTag& record, const MwLinkParts& link) {
  const mw::MwUnit& unit = *link.unit;
  const MwTagFields& fields = MwFieldsOf(record);
  switch (fields.prefixKind) {
    case kModel:
      return unit.modelIndex == 0 ? Cached{std::string(kModelCode)} : Cached{};
    case kHostName:
      return unit.hostNameKnown ? Cached{unit.hostName} : Cached{};
    case kSerialNumber:
      return unit.serialKnown ? Cached{unit.serialNumber} : Cached{};
    case kCommand:
      return unit.commandReply;
    case kCd: {
      // The datum is stored with the math channel of the same number: CD005 needs the math option
      // and math channel 5.
      const mw::MwChannel* channel = unit.mathOption ? unit.Configured(true, fields.number) : nullptr;
      return channel != nullptr ? Cached{channel->commData} : Cached{};
    }
    case kIp: {
      const WCHAR* id = record.device->GetStringId();
      const std::u16string text = std::u16string(id != nullptr ? id : u"").substr(0, kDeviceIdCharacters);
      return std::string(text.begin(), text.end());
    }
    case kDate:
    case kTime: {
      // One unknown part withholds both tags, so a date is not shown beside a time that has not
      // arrived.
      if (unit.time.year == mw::kUnknownTime || unit.time.hour == mw::kUnknownTime) return std::nullopt;
      // Without recorder settings the cast gives null, and date format 0 is used.
      auto* settings = dynamic_cast<recorder::CRecorderSettings*>(record.device->GetCustomProp());
      return recorder::DateOrTime(unit.time, fields.prefixKind == kDate,
                                  settings != nullptr ? settings->Get().dateFormat : 0);
    }
    case kCh:
    case kCha:
      return ChannelItem(record, unit);
    default:
      return std::nullopt;
  }
}

}  // namespace

bool DecodeMember(CScanTag& record, const MwLinkParts& link) {
  const mw::MwChannel* channel = ChannelOf(record, *link.unit);
  if (channel == nullptr) return false;
  const MwTagFields& fields = MwFieldsOf(record);
  switch (fields.suffixKind) {
    case kValue:
    case kPv:
    case kAoVolt:
    case kAoMa:
    case kPwm:
      return SetNumber(record, channel->value);
    case kAlarmSummary:
      // The first byte is the low one: 0x21 and 0x43 give 0x4321.
      return SetNumber(record, channel->alarmBytes[0] | (channel->alarmBytes[1] << 8));
    case kAlarm: {
      const std::uint8_t byte = channel->alarmBytes[static_cast<std::size_t>(fields.alarmByte) % 2];
      // Each byte packs two alarms, odd levels in the low half and even ones in the high half: in
      // 0x21, level 1 reads 1 and level 2 reads 2.
      return SetNumber(record, fields.level % 2 == 1 ? (byte & 0x0F) : (byte >> 4));
    }
    case kDi:
      return SetNumber(record, channel->value != 0 ? 1 : 0);
    case kDo:
      // A negative state means that none is known, which must not read as off.
      if (channel->outputState < 0) return false;
      return SetNumber(record, channel->outputState);
    default:
      return false;
  }
}

void ServeFromCache(CScanTag& record, const MwLinkParts& link) {
  const MwTagFields& fields = MwFieldsOf(record);
  // Delivers the value the record already holds, without looking in the cache.
  if (fields.blockKind == kWriteOnly) return FwTagUpdate(&record, true, nullptr, nullptr);
  const Cached value = ValueOf(record, link);
  if (!value) {
    const bool outOfService = fields.prefixKind == kDate || fields.prefixKind == kTime;
    return FwTagInvalidate(&record, outOfService ? &kOutOfService : nullptr, nullptr);
  }
  bool set = true;
  if (const auto* text = std::get_if<std::string>(&*value)) {
    record.value.SetStringA(text->c_str());
  } else {
    set = SetNumber(record, std::get<double>(*value));
  }
  // A number that does not fit the tag's type invalidates the tag, so the record's earlier value
  // is not delivered as new.
  if (!set) return FwTagInvalidate(&record, nullptr, nullptr);
  FwTagUpdate(&record, true, nullptr, nullptr);
}

}  // namespace nx::yokogawa::yk_mw_eth
