/*
 * Turns a tag's fields into its present value, choosing the source by the tag's request.
 * BlockValue copies numbers out of a polled record, after checking that the record carries the
 * number the tag expects; digital points are the exception and come from the device data.
 * CachedCxValue answers the remaining requests from the device data and from what the link keeps.
 * Both only read their arguments, and a request that one of them does not handle gives no value
 * there.
 */
#include "drivers/yokogawa/yk_cx_eth/values.h"

#include <cstring>

#include "drivers/yokogawa/common/recorder/cached_values.h"
#include "drivers/yokogawa/yk_cx_eth/replies.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

constexpr std::size_t kTextBytes = 65;  // of the device's address as the tag reads it

// Copies with memcpy because the fields need not be aligned: the measured value, a double, starts
// at byte 6. A field that would run past the end gives nothing, so callers can compare the result
// with an expected number directly; an empty optional never equals one.
template <class T>
std::optional<T> At(std::span<const std::uint8_t> record, std::size_t at) {
  if (at + sizeof(T) > record.size()) return std::nullopt;
  T value{};
  std::memcpy(&value, record.data() + at, sizeof(T));
  return value;
}

bool IsLoop(int kind) { return kind == kLoop || kind == kExternalLoop; }

// The loop's item a value item or channel item of the address reads: the loop's PV unless the
// address names its SP or OUT.
int LoopItemOf(const CxTagFields& tag) { return tag.loopItem == kLoopSp ? kSp : tag.loopItem == kLoopOut ? kOut : kPv; }

// The kinds not named here fall to the external loops' range. A range nobody reported gives no
// value, and any item other than High reads the first number.
std::optional<double> Limit(const CxTagFields& tag, const DeviceData& data) {
  const NumberRange& range = tag.kind == kChannel     ? data.measuring
                             : tag.kind == kMathRange ? data.math
                             : tag.kind == kLoop      ? data.internal
                                                      : data.external;
  if (!range.Known()) return std::nullopt;
  return static_cast<double>(tag.channelItem == kItemHigh ? range.last : range.first);
}

}  // namespace

std::optional<double> BlockValue(const CxTagFields& tag, std::span<const std::uint8_t> record, const DeviceData& data) {
  const auto offset = static_cast<std::size_t>(tag.offset);
  switch (tag.request) {
    case kMeasured: {
      // A short record and a record of another channel both end here, since an empty optional
      // differs from every number.
      if (At<std::int16_t>(record, 0) != tag.dataNumber) return std::nullopt;
      if (tag.channelItem == kItemAlarm) {
        // The alarm bytes of the levels are read together as one 32-bit number, in the machine's
        // byte order: bytes 1, 0, 2, 0 give 0x00020001 on a little-endian machine.
        const auto summary = At<std::uint32_t>(record, 2);
        return summary ? std::optional<double>(*summary) : std::nullopt;
      }
      if (tag.channelItem == kItemAlarmLevel) {
        const auto alarm = At<std::uint8_t>(record, offset);
        return alarm ? std::optional<double>(*alarm) : std::nullopt;
      }
      return At<double>(record, offset);
    }
    case kAlarmSetpoints:
      if (At<std::int16_t>(record, 0) != tag.number) return std::nullopt;
      return At<double>(record, offset);
    case kProportional:
    case kIntegral:
    case kDerivative:
    case kLoopAlarmSetpoints: {
      // The record carries the PID number the value is of: the address's, or the current one.
      const LoopRecord* loop = data.Loop(tag.number, false);
      // A number in the address wins over the loop's current one. With neither, or with the loop
      // unknown, pid stays below 1 and the next check refuses it.
      const int pid = tag.pidNumber >= 1 ? tag.pidNumber : loop != nullptr ? loop->pidNumber : -1;
      if (At<std::int16_t>(record, 0) != tag.number || pid < 1) return std::nullopt;
      // The entry for PID number n stands at byte 2n, so number 4 is looked up at byte 8. Byte 0
      // holds the loop's number, which is why pid must be at least 1 before this line. An entry
      // that does not repeat its own number means the value was not received.
      if (At<std::int16_t>(record, 2 * static_cast<std::size_t>(pid)) != pid) return std::nullopt;
      return At<double>(record, offset);
    }
    case kLoopSetpoints:
      if (At<std::int16_t>(record, 0) != tag.number) return std::nullopt;
      return At<double>(record, offset);
    case kLoopModes: {
      if (At<std::int16_t>(record, 0) != tag.number) return std::nullopt;
      const auto state = At<std::int16_t>(record, offset);
      return state ? std::optional<double>(*state) : std::nullopt;
    }
    case kLoopNumbers: {
      if (At<std::int16_t>(record, 0) != tag.number) return std::nullopt;
      const auto number = At<std::int16_t>(record, offset);
      // SP and PID numbers count from 1, so a lower number in the record means not known.
      if (!number || *number < 1) return std::nullopt;
      return static_cast<double>(*number);
    }
    case kRampUp:
    case kRampDown: {
      // The rate's offset lies two bytes into its record, so stepping back two reaches the loop
      // number at the record's start.
      const std::size_t at = offset >= 2 ? offset - 2 : 0;
      if (At<std::uint8_t>(record, at) != tag.number) return std::nullopt;
      // Reached only when the byte at this place was read, so the start lies inside the record;
      // the length is cut to what is left.
      return RampRateOf(record.subspan(at, std::min(kRampRecord, record.size() - at)));
    }
    case kDigital: {
      // The record is not used here: a point's state comes from the device data, and a point that
      // is not known gives nothing rather than 0.
      const std::optional<bool> point = PointOf(data.digital, tag.kind, tag.number);
      return point ? std::optional<double>(*point ? 1.0 : 0.0) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Looks up the channel or the loop once, before the switch, and leaves the other pointer null. A
// null pointer thus means either the wrong kind of tag or a number without a record, and the cases
// below test the loop first.
CachedValue CachedCxValue(const CxTagFields& tag, const DeviceData& data, const LinkKept& kept) {
  const bool loop = IsLoop(tag.kind);
  const ChannelRecord* channel = loop ? nullptr : data.Channel(tag.number);
  const LoopRecord* loopRecord = loop ? data.Loop(tag.number, tag.kind == kExternalLoop) : nullptr;
  // Set whenever loopRecord is, so a case that has checked loopRecord may use item without a check
  // of its own.
  const LoopItemRecord* item =
      loopRecord != nullptr ? &loopRecord->items[static_cast<std::size_t>(LoopItemOf(tag))] : nullptr;
  const auto text = [](const std::string& value) { return CachedValue{value}; };
  const auto number = [](std::optional<double> value) { return value ? CachedValue{*value} : CachedValue{}; };
  switch (tag.request) {
    case kSystemConfig:
      return data.family < 0 ? CachedValue{} : text(data.family == 0 ? "CX1000" : "CX2000");
    case kCommData: {
      const ChannelRecord* record = data.Channel(tag.number + 30);
      // A record can exist for a channel the device has not reported, so its stored number must
      // match too. CD02 needs channel 32 and gives nothing until that channel is filled in.
      if (!data.mathOption || record == nullptr || record->number != tag.number + 30) return {};
      return CachedValue{static_cast<double>(record->commData)};
    }
    case kUserLevel:
      // A negative level means not known; every level other than 0 reads as 1.
      return data.userLevel < 0 ? CachedValue{} : CachedValue{data.userLevel != 0 ? 1.0 : 0.0};
    case kHostName:
      return data.hostNameKnown ? text(data.hostName) : CachedValue{};
    case kSerialNumber:
      return data.serialKnown ? text(data.serialNumber) : CachedValue{};
    case kDateTime:
      // The only case that sets outOfService, so the caller can tell a clock not yet received from
      // other unknown values.
      if (!kept.lastData) return {.value = {}, .outOfService = true};
      return text(recorder::DateOrTime(*kept.lastData, tag.kind == kDate, kept.dateFormat));
    case kLimitsRead:
      return number(Limit(tag, data));
    case kTagRead:
      if (loopRecord != nullptr) {
        // LP01.tag names neither a value item nor a loop item and gets the loop's own tag;
        // LP01.SP.tag gets the one of its set point.
        return text(tag.valueItem < 0 && tag.loopItem < 0 ? loopRecord->tag : item->tag);
      }
      return channel != nullptr ? text(channel->tag) : CachedValue{};
    case kCommandReply:
      return text(kept.commandReply);
    case kWriteOnlyRead:
      return CachedValue{0.0};
    case kScales: {
      const bool high = tag.channelItem == kItemScaleHi;
      if (loopRecord != nullptr) return CachedValue{high ? loopRecord->rangeHigh : loopRecord->rangeLow};
      return channel != nullptr ? CachedValue{high ? channel->spanHigh : channel->spanLow} : CachedValue{};
    }
    case kUnitRead:
    case kStatusRead: {
      const bool unit = tag.request == kUnitRead;
      // A loop's unit and status are its PV's whatever item the address names.
      if (loopRecord != nullptr) {
        const LoopItemRecord& pv = loopRecord->items[kPv];
        return text(unit ? pv.unit : pv.status);
      }
      return channel != nullptr ? text(unit ? channel->unit : channel->status) : CachedValue{};
    }
    case kPrecisionRead:
      // The loop's PV gives the decimals even for an SP or OUT address, so LP02.OUT.Precision
      // reads those of the PV.
      if (loopRecord != nullptr) return CachedValue{static_cast<double>(loopRecord->items[kPv].decimals)};
      return channel != nullptr ? CachedValue{static_cast<double>(channel->decimals)} : CachedValue{};
    case kAddressRead:
      return text(kept.deviceId.substr(0, kTextBytes));
    default:
      return {};
  }
}

}  // namespace nx::yokogawa::yk_cx_eth
