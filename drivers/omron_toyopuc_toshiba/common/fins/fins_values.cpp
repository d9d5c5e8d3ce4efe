#include "drivers/omron_toyopuc_toshiba/common/fins/fins_values.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/omron/fins_frames.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::omron {
namespace {

constexpr std::uint16_t kSign16 = 0x8000;
constexpr std::uint32_t kSign32 = 0x80000000u;
constexpr std::uint16_t kThreeDigits = 0x0FFF;
constexpr std::uint32_t kSevenDigits = 0x0FFFFFFFu;

bool IsWideType(DATATYPE type) { return kit::RegisterValueBytes(type) == 4; }

// The suffix forms: BCD words and double words, signed BCD shorts and longs.
bool SuffixDecoded(DATATYPE type, std::uint32_t raw, CVariantValue& value) {
  switch (type) {
    case DATATYPE_WORD:
      value.SetWord(FwBcdToWord(static_cast<WORD>(raw)));
      return true;
    case DATATYPE_SHORT: {
      const auto magnitude = static_cast<SHORT>(FwBcdToWord(static_cast<WORD>(raw & kThreeDigits)));
      value.SetShort((raw & kSign16) != 0 ? static_cast<SHORT>(-magnitude) : magnitude);
      return true;
    }
    case DATATYPE_DWORD:
      value.SetDWord(FwBcdToDword(raw));
      return true;
    case DATATYPE_LONG: {
      const auto magnitude = static_cast<LONG>(FwBcdToDword(raw & kSevenDigits));
      value.SetLong((raw & kSign32) != 0 ? -magnitude : magnitude);
      return true;
    }
    default:
      return false;
  }
}

std::uint32_t SuffixEncoded(DATATYPE type, const CVariantValue& value) {
  switch (type) {
    case DATATYPE_WORD:
      return FwWordToBcd(value.GetWord(), nullptr);
    case DATATYPE_SHORT: {
      const int v = value.GetShort();
      const auto bcd = FwWordToBcd(static_cast<WORD>(v < 0 ? -v : v), nullptr);
      return v < 0 ? (kSign16 | bcd) : (bcd & 0x7FFF);
    }
    case DATATYPE_DWORD:
      return FwDwordToBcd(value.GetDWord(), nullptr);
    case DATATYPE_LONG: {
      const std::int64_t v = value.GetLong();
      const auto bcd = FwDwordToBcd(static_cast<DWORD>(v < 0 ? -v : v), nullptr);
      return v < 0 ? (kSign32 | bcd) : (bcd & ~kSign32);
    }
    default:
      return 0;
  }
}

bool HasSuffixForm(DATATYPE type) {
  return type == DATATYPE_WORD || type == DATATYPE_SHORT || type == DATATYPE_DWORD || type == DATATYPE_LONG;
}

std::uint32_t RawOf(DATATYPE type, const FinsValueForm& form, std::span<const std::uint8_t> data) {
  if (IsWideType(type)) return nx::protocols::GetU32(data.first<4>(), FinsWordOrder(form.wideArea));
  return nx::protocols::GetU16(data.first<2>(), FinsWordOrder(form.wideArea));
}

void PutRaw(DATATYPE type, const FinsValueForm& form, std::uint32_t raw, std::span<std::uint8_t> data) {
  if (IsWideType(type)) {
    nx::protocols::PutU32(raw, FinsWordOrder(form.wideArea), data.first<4>());
  } else {
    nx::protocols::PutU16(static_cast<std::uint16_t>(raw), FinsWordOrder(form.wideArea), data.first<2>());
  }
}

// One element's value in its storage form (what an array of `type` holds).
void StoreElement(DATATYPE type, const CVariantValue& value, std::span<std::uint8_t> element) {
  switch (type) {
    case DATATYPE_SHORT: {
      const SHORT v = value.GetShort();
      std::memcpy(element.data(), &v, sizeof v);
      return;
    }
    case DATATYPE_WORD:
    case DATATYPE_BCD: {
      const WORD v = value.GetWord();
      std::memcpy(element.data(), &v, sizeof v);
      return;
    }
    case DATATYPE_LONG: {
      const LONG v = value.GetLong();
      std::memcpy(element.data(), &v, sizeof v);
      return;
    }
    case DATATYPE_FLOAT: {
      const float v = value.GetFloat();
      std::memcpy(element.data(), &v, sizeof v);
      return;
    }
    default: {
      const DWORD v = value.GetDWord();
      std::memcpy(element.data(), &v, sizeof v);
      return;
    }
  }
}

void LoadElement(DATATYPE type, std::span<const std::uint8_t> element, CVariantValue& value) {
  switch (type) {
    case DATATYPE_SHORT: {
      SHORT v = 0;
      std::memcpy(&v, element.data(), sizeof v);
      value.SetShort(v);
      return;
    }
    case DATATYPE_WORD:
    case DATATYPE_BCD: {
      WORD v = 0;
      std::memcpy(&v, element.data(), sizeof v);
      value.SetWord(v);
      return;
    }
    case DATATYPE_LONG: {
      LONG v = 0;
      std::memcpy(&v, element.data(), sizeof v);
      value.SetLong(v);
      return;
    }
    case DATATYPE_FLOAT: {
      float v = 0;
      std::memcpy(&v, element.data(), sizeof v);
      value.SetFloat(v);
      return;
    }
    default: {
      DWORD v = 0;
      std::memcpy(&v, element.data(), sizeof v);
      value.SetDWord(v);
      return;
    }
  }
}

}  // namespace

std::size_t FinsValueBytes(DATATYPE type, const FinsValueForm& form) {
  if (type == DATATYPE_BOOLEAN) return form.byteWide ? 1 : (form.wideArea ? 4 : 2);
  return kit::RegisterValueBytes(type);
}

bool DecodeFinsValue(DATATYPE type, const FinsValueForm& form, std::span<const std::uint8_t> data,
                     CVariantValue& value) {
  const std::size_t bytes = FinsValueBytes(type, form);
  if (bytes == 0 || data.size() < bytes) return false;
  if (type == DATATYPE_BOOLEAN) {
    const std::uint32_t word =
        form.byteWide ? data[0] : RawOf(form.wideArea ? DATATYPE_DWORD : DATATYPE_WORD, form, data);
    value.SetBool((word & form.mask) != 0 ? TRUE : FALSE);
    return true;
  }
  if (form.bcdSuffix && HasSuffixForm(type)) return SuffixDecoded(type, RawOf(type, form, data), value);
  return kit::DecodeRegisterValue(type, data, FinsWordOrder(form.wideArea), value);
}

bool DecodeFinsArray(DATATYPE type, const FinsValueForm& form, std::span<const std::uint8_t> data, std::size_t count,
                     std::span<std::uint8_t> elements) {
  const std::size_t wire = kit::RegisterValueBytes(type);
  const std::size_t stored = static_cast<std::size_t>(GetDataTypeSize(type));
  if (wire == 0 || data.size() % wire != 0 || data.size() < count * wire || elements.size() < count * stored) {
    return false;
  }
  CVariantValue value;
  for (std::size_t i = 0; i < count; ++i) {
    if (!DecodeFinsValue(type, form, data.subspan(i * wire, wire), value)) return false;
    StoreElement(type, value, elements.subspan(i * stored, stored));
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> EncodeFinsValue(DATATYPE type, const FinsValueForm& form,
                                                         const CVariantValue& value) {
  const std::size_t bytes = kit::RegisterValueBytes(type);
  if (bytes == 0) return std::nullopt;
  std::vector<std::uint8_t> data(bytes);
  if (form.bcdSuffix && HasSuffixForm(type)) {
    PutRaw(type, form, SuffixEncoded(type, value), data);
    return data;
  }
  if (!kit::EncodeRegisterValue(type, value, FinsWordOrder(form.wideArea), data)) return std::nullopt;
  return data;
}

std::optional<std::vector<std::uint8_t>> EncodeFinsArray(DATATYPE type, const FinsValueForm& form,
                                                         std::span<const std::uint8_t> elements, std::size_t count) {
  const std::size_t stored = static_cast<std::size_t>(GetDataTypeSize(type));
  if (kit::RegisterValueBytes(type) == 0 || elements.size() < count * stored) return std::nullopt;
  std::vector<std::uint8_t> data;
  CVariantValue value;
  for (std::size_t i = 0; i < count; ++i) {
    LoadElement(type, elements.subspan(i * stored, stored), value);
    const auto element = EncodeFinsValue(type, form, value);
    if (!element) return std::nullopt;
    data.insert(data.end(), element->begin(), element->end());
  }
  return data;
}

std::vector<std::uint8_t> FinsStringBytes(const std::string& text, std::size_t length, bool lowByteFirst) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  if (bytes.size() > length) bytes.resize(length);
  if (lowByteFirst) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  return bytes;
}

std::string FinsStringText(std::span<const std::uint8_t> data, std::size_t length, bool lowByteFirst) {
  std::string text(data.begin(), data.end());
  if (lowByteFirst) {
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
  }
  if (text.size() > length) text.resize(length);
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

}  // namespace nx::omron
