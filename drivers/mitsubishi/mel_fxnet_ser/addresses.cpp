#include "drivers/mitsubishi/mel_fxnet_ser/addresses.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/mel_fxnet_ser/models.h"

namespace nx::mitsubishi {
namespace {

constexpr std::uint32_t kWordBytes = 2;
constexpr std::int32_t kBitsPerWord = 16;
constexpr std::int32_t kRelayBlockPoints = 32;
constexpr std::int32_t kStateBitBlock = 992;
constexpr std::int32_t kStateBitBlockLast = 999;
constexpr std::int32_t kSpecialRelayBitBlock = 224;
constexpr std::int32_t kCounterBitBlock = 232;
constexpr std::int32_t kHighSpeedFirst = 235;
constexpr std::int32_t kHighSpeedLast = 254;

// The devices by the names typed in addresses, the two-letter ones before the letters they
// start with; M8000 up and D8000 up are M and D.
constexpr FxDevice kTypedDevices[] = {FxDevice::TS, FxDevice::CS, FxDevice::X, FxDevice::Y, FxDevice::M,
                                      FxDevice::S,  FxDevice::T,  FxDevice::C, FxDevice::D};

bool IsShortOrWord(DATATYPE t) { return t == DATATYPE_SHORT || t == DATATYPE_WORD; }
bool IsWide(DATATYPE t) { return t == DATATYPE_LONG || t == DATATYPE_DWORD || t == DATATYPE_FLOAT; }
bool IsRegisterType(DATATYPE t) { return IsShortOrWord(t) || IsWide(t); }

struct Parsed {
  FxDevice device = FxDevice::X;
  std::int32_t number = 0;
  bool longSuffix = false;
};

std::optional<Parsed> Parse(std::u16string_view upper, bool open) {
  kit::TextCursor cursor(upper);
  Parsed parsed;
  const auto typed = std::find_if(std::begin(kTypedDevices), std::end(kTypedDevices), [&](FxDevice d) {
    const std::string_view name = FxDeviceAt(d).name;
    return cursor.TakeKeyword(std::u16string(name.begin(), name.end()));
  });
  if (typed == std::end(kTypedDevices)) return std::nullopt;
  parsed.device = *typed;
  if (parsed.device == FxDevice::X || parsed.device == FxDevice::Y) {
    const auto octal = cursor.Number({.base = 8, .maxDigits = 3});
    if (!octal || !cursor.AtEnd()) return std::nullopt;
    parsed.number = static_cast<std::int32_t>(*octal);
    return parsed;
  }
  if (parsed.device == FxDevice::S) {
    const auto number = cursor.Number({.base = 10, .maxDigits = 4});
    if (!number || !cursor.AtEnd()) return std::nullopt;
    parsed.number = static_cast<std::int32_t>(*number);
    return parsed;
  }
  cursor.SkipBlanks();
  const auto number = cursor.Number({.base = 10, .maxDigits = 4});
  if (!number) return std::nullopt;
  parsed.number = static_cast<std::int32_t>(*number);
  while (!cursor.AtEnd()) {
    if (cursor.Peek() != u' ') return std::nullopt;
    cursor.SkipBlanks();
    if (cursor.Take(u'L')) {
      if (parsed.device != FxDevice::C && parsed.device != FxDevice::D) return std::nullopt;
      parsed.longSuffix = true;
    }
  }
  if (!open && parsed.number >= kFxSpecialBase) {
    if (parsed.device == FxDevice::D) parsed.device = FxDevice::SpecialD;
    if (parsed.device == FxDevice::M) parsed.device = FxDevice::SpecialM;
  }
  return parsed;
}

DATATYPE DefaultType(const Parsed& p, FxController controller) {
  switch (p.device) {
    case FxDevice::C:
      if (p.longSuffix) return DATATYPE_LONG;
      if (controller == FxController::FXOpen) return DATATYPE_WORD;
      return p.number < kFxFirstLongCounter ? DATATYPE_WORD : DATATYPE_DWORD;
    case FxDevice::D:
    case FxDevice::SpecialD:
      return p.longSuffix ? DATATYPE_LONG : DATATYPE_SHORT;
    default:
      return FxDeviceAt(p.device).defaultType;
  }
}

int CheckCounter(const FxNetAddress& a, int limit) {
  if (a.longSuffix && a.type != DATATYPE_LONG) return kFxNetTypeNotValid;
  const bool wide = a.type == DATATYPE_LONG || a.type == DATATYPE_DWORD;
  // On "FX Open" the type decides: a 32-bit type reads one of its 32-bit counters.
  const bool longRange =
      a.controller == FxController::FXOpen ? wide : a.number >= kFxFirstLongCounter && a.number <= kFxLastCounter;
  if (!longRange) {
    if (a.number > limit) return kFxNetOutOfRange;
    return IsShortOrWord(a.type) ? kFxNetValid : kFxNetTypeNotValid;
  }
  if (!wide) return kFxNetTypeNotValid;
  return FxLongCounters(a.controller).Holds(a.number) ? kFxNetValid : kFxNetOutOfRange;
}

int CheckRegister(const FxNetAddress& a, int first, int limit) {
  const int last = IsWide(a.type) ? limit - 1 : limit;
  if (a.number < first || a.number > last) return kFxNetOutOfRange;
  if (a.longSuffix && a.type != DATATYPE_LONG) return kFxNetTypeNotValid;
  return IsRegisterType(a.type) ? kFxNetValid : kFxNetTypeNotValid;
}

int CheckBits(const FxNetAddress& a, bool inRange, bool writeAsked) {
  if (!inRange) return kFxNetOutOfRange;
  if (a.type != DATATYPE_BOOLEAN) return kFxNetTypeNotValid;
  if (writeAsked && FxDeviceAt(a.device).readOnly) return kFxNetReadOnly;
  return kFxNetValid;
}

int Validate(const FxNetAddress& a, bool writeAsked) {
  const std::optional<int> highest = FxHighest(a.controller, a.device);
  if (!highest) return kFxNetOutOfRange;
  const int limit = *highest;
  switch (a.device) {
    case FxDevice::C:
      return CheckCounter(a, limit);
    case FxDevice::D:
      return CheckRegister(a, 0, limit);
    case FxDevice::SpecialD:
      return CheckRegister(a, kFxSpecialBase, limit);
    case FxDevice::T:
      if (a.number > limit) return kFxNetOutOfRange;
      return IsShortOrWord(a.type) ? kFxNetValid : kFxNetTypeNotValid;
    case FxDevice::SpecialM:
      return CheckBits(a, a.number >= kFxSpecialBase && a.number <= limit, writeAsked);
    case FxDevice::CS: {
      const bool highSpeed =
          FxHasHighSpeedCounterBits(a.controller) && a.number >= kHighSpeedFirst && a.number <= kHighSpeedLast;
      return CheckBits(a, a.number <= limit || highSpeed, writeAsked);
    }
    default:
      return CheckBits(a, a.number <= limit, writeAsked);
  }
}

// Blocks of `points` points read in words of 16.
void PlaceWordBits(FxNetAddress& a, std::int32_t e, std::int32_t points) {
  a.blockStart = points * (e / points);
  a.offset = static_cast<std::uint32_t>((e % points) / kBitsPerWord) * kWordBytes;
  a.mask = static_cast<std::uint16_t>(1u << (e % kBitsPerWord));
}

// A block read one character a point, from `start`.
void PlaceBitOffset(FxNetAddress& a, std::int32_t e, std::int32_t start) {
  a.bitOffset = true;
  a.blockStart = start;
  a.offset = static_cast<std::uint32_t>(e - start);
  a.mask = static_cast<std::uint16_t>(1u << (a.offset % 8));
}

void Place(FxNetAddress& a) {
  const bool n0 = a.controller == FxController::FX0N;
  const bool special = a.device == FxDevice::SpecialM || a.device == FxDevice::SpecialD;
  const std::int32_t e = special ? a.number - kFxSpecialBase : a.number;
  const std::int32_t words = n0 ? 8 : 16;
  if (a.type == DATATYPE_BOOLEAN) {
    switch (a.device) {
      case FxDevice::S:
        if ((a.controller == FxController::FX || a.controller == FxController::FX2C ||
             a.controller == FxController::FX2N) &&
            e >= kStateBitBlock && e <= kStateBitBlockLast) {
          PlaceBitOffset(a, e, kStateBitBlock);
        } else {
          PlaceWordBits(a, e, kRelayBlockPoints);
        }
        break;
      case FxDevice::M:
        PlaceWordBits(a, e, kRelayBlockPoints);
        break;
      case FxDevice::TS:
        PlaceWordBits(a, e, n0 ? 32 : 128);
        break;
      case FxDevice::CS:
        if (n0 && e >= kHighSpeedFirst) {
          PlaceBitOffset(a, e, kCounterBitBlock);
        } else {
          PlaceWordBits(a, e, n0 ? 32 : 128);
        }
        break;
      case FxDevice::SpecialM:
        if (n0 && e >= kSpecialRelayBitBlock) {
          PlaceBitOffset(a, e, kSpecialRelayBitBlock);
        } else {
          PlaceWordBits(a, e, n0 ? 128 : 256);
        }
        break;
      default:  // X, Y
        PlaceWordBits(a, e, n0 ? 128 : 256);
        break;
    }
  } else if (a.device == FxDevice::C && (a.type == DATATYPE_LONG || a.type == DATATYPE_DWORD)) {
    a.longCounter = true;
    const std::int32_t base = a.controller == FxController::FXOpen ? 0 : n0 ? kHighSpeedFirst : kFxFirstLongCounter;
    const std::int32_t counters = words / 2;
    const std::int32_t c = e - base;
    a.blockStart = base + counters * (c / counters);
    a.offset = static_cast<std::uint32_t>(c % counters) * 2 * kWordBytes;
  } else {
    a.blockStart = words * (e / words);
    a.offset = static_cast<std::uint32_t>(e % words) * kWordBytes;
  }
  if (special) a.blockStart += kFxSpecialBase;
}

}  // namespace

int CheckFxNetAddress(int model, std::u16string_view text, int& dataType, int& access, FxNetAddress& address) {
  address = FxNetAddress{};
  const std::optional<FxController> controller = FxNetController(model);
  if (!controller) return kFxNetUnknownModel;
  address.controller = *controller;
  const auto type = static_cast<DATATYPE>(dataType);
  if (type == DATATYPE_STRING || type == DATATYPE_DOUBLE || type == DATATYPE_BCD || type == DATATYPE_LBCD) {
    return kFxNetTypeNotValid;
  }
  if (kit::HasControlCharacter(text)) return kFxNetSyntax;
  const std::optional<Parsed> parsed = Parse(kit::UpperAscii(text), *controller == FxController::FXOpen);
  if (!parsed) return kFxNetSyntax;
  address.device = parsed->device;
  address.number = parsed->number;
  address.longSuffix = parsed->longSuffix;
  address.type = type == DATATYPE_DEFAULT ? DefaultType(*parsed, *controller) : type;
  const bool writeAsked = access == 1;
  const int code = Validate(address, writeAsked);
  if (code == kFxNetTypeNotValid && address.longSuffix) dataType = address.type;
  if (code != kFxNetValid) return code;
  address.access = access == -1 ? (FxDeviceAt(address.device).readOnly ? 0 : 1) : access;
  Place(address);
  dataType = address.type;
  access = address.access;
  return kFxNetValid;
}

std::u16string FxNetCanonicalForm(const FxNetAddress& address) {
  const FxDeviceRow& row = FxDeviceAt(address.device);
  char text[16];
  std::snprintf(text, sizeof text, row.octal ? "%s%o" : "%s%d", row.name, static_cast<int>(address.number));
  return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace nx::mitsubishi
