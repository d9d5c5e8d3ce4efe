#include "drivers/mitsubishi/mel_eth/models.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/ethernet_time_outs.h"
#include "drivers/mitsubishi/common/melsec_devices.h"
#include "drivers/mitsubishi/common/melsec_hints.h"

namespace nx::mitsubishi::mel_eth {
namespace {

constexpr const char16_t* kNames[kModelCount] = {u"A Series", u"Q Series", u"FX3U"};
constexpr const char16_t* kDefaultIds[kModelCount] = {
    u"255.255.255.255:<PC Number>", u"255.255.255.255:N<Net Number>:<PC Number>", u"255.255.255.255:<PC Number>"};
constexpr std::uint64_t kMaxPart = 255;
constexpr std::uint32_t kAnyPc = 255;
constexpr std::uint32_t kHighestPc = 64;
constexpr std::uint32_t kHighestFxPc = 15;
// The network and PC numbers: any digits, at most 255.
constexpr int kMaxDevices = 255;
constexpr int kNoon = 12;

std::u16string TwoDigits(int value) {
  std::u16string text = kit::DecimalText(static_cast<std::uint64_t>(value));
  return text.size() < 2 ? u"0" + text : text;
}

constexpr kit::NumberRules kPart{.base = 10, .cap = 1000, .maxDigits = 0};

bool SameNoCase(std::u16string_view a, std::u16string_view b) { return kit::UpperAscii(a) == kit::UpperAscii(b); }

std::optional<std::uint32_t> Part(kit::TextCursor& cursor) {
  const auto number = cursor.Number(kPart);
  if (!number || *number > kMaxPart) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

}  // namespace

const char16_t* ModelName(int index) { return index >= 0 && index < kModelCount ? kNames[index] : nullptr; }

int ModelIndexOf(std::u16string_view name) {
  for (int i = 0; i < kModelCount; ++i) {
    if (SameNoCase(name, kNames[i])) return i;
  }
  return -1;
}

std::u16string NewModelName(std::u16string_view name) {
  if (name == u"Mitsubishi Ethernet") return kNames[static_cast<int>(MelsecSeries::A)];
  if (name == u"Mitsubishi Q Series Ethernet") return kNames[static_cast<int>(MelsecSeries::Q)];
  return std::u16string(name);
}

const char16_t* DefaultIdOf(int index) { return index >= 0 && index < kModelCount ? kDefaultIds[index] : nullptr; }

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  info.SetName(kNames[index]);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(kDefaultIds[index]);
  info.SetMaxDevices(kMaxDevices);
  kit::SetTimeOuts(info, kEthernetTimeOuts);
  AddMelsecSeriesHints(static_cast<MelsecSeries>(index), info);
  return true;
}

std::u16string TwelveHourTime(int hour, int minute) {
  const int shown = hour % kNoon == 0 ? kNoon : hour % kNoon;
  return TwoDigits(shown) + u":" + TwoDigits(minute) + (hour < kNoon ? u" AM" : u" PM");
}

std::optional<MelsecDeviceId> CheckDeviceId(int model, std::u16string_view id) {
  kit::TextCursor cursor(id);
  cursor.SkipBlanks();
  const auto address = kit::ReadIpv4(cursor, {.blanksBeforeParts = false, .blanksAfterParts = false});
  if (!address || !kit::IsHostAddress(*address) || !cursor.Take(u':')) return std::nullopt;
  MelsecDeviceId result;
  result.address = *address;
  const bool q = SeriesOfModel(model) == MelsecSeries::Q;
  if (q && (cursor.Take(u'N') || cursor.Take(u'n'))) {
    const auto network = Part(cursor);
    if (!network || !cursor.Take(u':')) return std::nullopt;
    result.network = static_cast<std::uint8_t>(*network);
    result.hasNetwork = true;
  }
  const auto pc = Part(cursor);
  if (!pc) return std::nullopt;
  cursor.SkipBlanks();
  if (!cursor.AtEnd()) return std::nullopt;
  const std::uint32_t highest = SeriesOfModel(model) == MelsecSeries::FX3U ? kHighestFxPc : kHighestPc;
  if (*pc > highest && *pc != kAnyPc) return std::nullopt;
  result.pc = static_cast<std::uint8_t>(*pc);
  return result;
}

std::u16string DeviceIdText(const MelsecDeviceId& id) {
  std::u16string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    text += kit::DecimalText((id.address >> shift) & 0xFF);
    text += shift > 0 ? u"." : u":";
  }
  if (id.hasNetwork) text += u"N" + kit::DecimalText(id.network) + u":";
  return text + kit::DecimalText(id.pc);
}

}  // namespace nx::mitsubishi::mel_eth
