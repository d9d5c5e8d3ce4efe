#include "drivers/dbsim/sim_common/register_values.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/register_checks.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/bytes/byte_order.h"
#include "platform/text/ansi.h"

namespace nx::dbsim {
namespace {

constexpr double kFloatStep = 1.25;
constexpr double kFloatLimit = 32767;   // a counted Float above this starts again at 0
constexpr double kDoubleLimit = 65535;  // a counted Double above this starts again at 0
constexpr DWORD kMaxBcd = 9999;

template <typename T>
T Load(const BYTE* at) {
  return std::bit_cast<T>(nx::bytes::LoadUnsigned<nx::bytes::ByteOrder::Little, nx::bytes::UnsignedFor<T>>(at));
}

template <typename T>
void Store(T value, BYTE* at) {
  nx::bytes::StoreUnsigned<nx::bytes::ByteOrder::Little>(std::bit_cast<nx::bytes::UnsignedFor<T>>(value), at);
}

// Adds one to the unsigned value of T's width, wrapping.
template <typename T>
void CountUp(BYTE* at) {
  Store<T>(static_cast<T>(Load<T>(at) + 1), at);
}

template <typename T>
void CountUpEach(BYTE* at, std::size_t length) {
  for (std::size_t i = 0; i + sizeof(T) <= length; i += sizeof(T)) CountUp<T>(at + i);
}

// Zero for infinities, NaNs, zeros and denormals (exponent bits all ones or all zeros).
float Readable(float value) {
  const std::uint32_t exponent = (std::bit_cast<std::uint32_t>(value) >> 23) & 0xFF;
  return exponent == 0 || exponent == 0xFF ? 0.0f : value;
}

double Readable(double value) {
  const std::uint64_t exponent = (std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF;
  return exponent == 0 || exponent == 0x7FF ? 0.0 : value;
}

WORD NextBcd(WORD bcd) { return FwWordToBcd(static_cast<WORD>(FwBcdToWord(bcd) + 1), nullptr); }
DWORD NextBcd(DWORD bcd) { return FwDwordToBcd(FwBcdToDword(bcd) + 1, nullptr); }

WORD EncodeBcd(DWORD value) { return value > kMaxBcd ? 0 : FwWordToBcd(static_cast<WORD>(value), nullptr); }

std::size_t BytesOf(const ValueShape& shape, int width) {
  return shape.isArray ? shape.length : static_cast<std::size_t>(RegisterElementSize(shape.type, width));
}

// The register bytes the value needs, or null when they are not all inside the area.
BYTE* BytesAt(RegisterSpot spot, const ValueShape& shape) {
  const std::size_t bytes = BytesOf(shape, spot.width);
  if (bytes == 0 || spot.offset > spot.area.size() || bytes > spot.area.size() - spot.offset) return nullptr;
  return spot.area.data() + spot.offset;
}

DWORD LoadRegister(const BYTE* at, int width) { return width == 1 ? at[0] : Load<WORD>(at); }

void StoreRegister(DWORD value, BYTE* at, int width) {
  if (width == 1) {
    at[0] = static_cast<BYTE>(value);
  } else {
    Store<WORD>(static_cast<WORD>(value), at);
  }
}

template <typename Stored>
void DecodeBcdArray(BYTE* at, BYTE* data, std::size_t length, bool counting) {
  for (std::size_t i = 0; i + sizeof(Stored) <= length; i += sizeof(Stored)) {
    const Stored stored = Load<Stored>(at + i);
    if constexpr (sizeof(Stored) == 2) {
      Store<Stored>(FwBcdToWord(stored), data + i);
    } else {
      Store<Stored>(FwBcdToDword(stored), data + i);
    }
    if (counting) Store<Stored>(NextBcd(stored), at + i);
  }
}

bool ReadArray(BYTE* at, const ValueShape& shape, bool counting, CVariantValue& value) {
  auto* data = static_cast<BYTE*>(value.GetDataPtr());
  if (data == nullptr || value.GetDataSize() < shape.length) return false;
  switch (shape.type) {
    case DATATYPE_BCD:
      DecodeBcdArray<WORD>(at, data, shape.length, counting);
      return true;
    case DATATYPE_LBCD:
      DecodeBcdArray<DWORD>(at, data, shape.length, counting);
      return true;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      if (counting) CountUpEach<BYTE>(at, shape.length);
      break;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      if (counting) CountUpEach<WORD>(at, shape.length);
      break;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      if (counting) CountUpEach<DWORD>(at, shape.length);
      break;
    default:
      break;
  }
  std::memcpy(data, at, shape.length);
  return true;
}

bool ReadScalar(BYTE* at, const ValueShape& shape, int width, bool counting, CVariantValue& value) {
  switch (shape.type) {
    case DATATYPE_BOOLEAN:
      value.SetBool((LoadRegister(at, width) & shape.mask) != 0 ? TRUE : FALSE);
      return true;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      if (counting) CountUp<BYTE>(at);
      if (shape.type == DATATYPE_CHAR) {
        value.SetChar(static_cast<std::int8_t>(at[0]));
      } else {
        value.SetByte(at[0]);
      }
      return true;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      if (counting) CountUp<WORD>(at);
      if (shape.type == DATATYPE_SHORT) {
        value.SetShort(Load<SHORT>(at));
      } else {
        value.SetWord(Load<WORD>(at));
      }
      return true;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      if (counting) CountUp<DWORD>(at);
      if (shape.type == DATATYPE_LONG) {
        value.SetLong(Load<std::int32_t>(at));
      } else {
        value.SetDWord(Load<DWORD>(at));
      }
      return true;
    case DATATYPE_BCD:
      if (counting) Store<WORD>(NextBcd(Load<WORD>(at)), at);
      value.SetWord(FwBcdToWord(Load<WORD>(at)));
      return true;
    case DATATYPE_LBCD:
      if (counting) Store<DWORD>(NextBcd(Load<DWORD>(at)), at);
      value.SetDWord(FwBcdToDword(Load<DWORD>(at)));
      return true;
    case DATATYPE_FLOAT: {
      float stored = Load<float>(at);
      if (counting) {
        stored = static_cast<float>(stored + kFloatStep);
        if (stored > kFloatLimit) stored = 0;
        Store<float>(stored, at);
      }
      value.SetFloat(Readable(stored));
      return true;
    }
    case DATATYPE_DOUBLE: {
      const double stored = Load<double>(at);
      value.SetDouble(Readable(stored));
      if (counting) {
        const double next = stored + kFloatStep;
        Store<double>(next > kDoubleLimit ? 0.0 : next, at);
      }
      return true;
    }
    default:
      return false;
  }
}

void WriteArray(BYTE* at, const ValueShape& shape, const BYTE* data) {
  if (shape.type == DATATYPE_BCD) {
    for (std::size_t i = 0; i + 2 <= shape.length; i += 2) Store<WORD>(EncodeBcd(Load<WORD>(data + i)), at + i);
  } else if (shape.type == DATATYPE_LBCD) {
    for (std::size_t i = 0; i + 4 <= shape.length; i += 4) {
      Store<DWORD>(FwDwordToBcd(Load<DWORD>(data + i), nullptr), at + i);
    }
  } else {
    std::memcpy(at, data, shape.length);
  }
}

bool WriteScalar(BYTE* at, const ValueShape& shape, int width, const CVariantValue& value) {
  switch (shape.type) {
    case DATATYPE_BOOLEAN: {
      const DWORD bits = LoadRegister(at, width);
      StoreRegister(value.GetBool() ? bits | shape.mask : bits & ~shape.mask, at, width);
      return true;
    }
    case DATATYPE_CHAR:
      at[0] = static_cast<BYTE>(value.GetChar());
      return true;
    case DATATYPE_BYTE:
      at[0] = value.GetByte();
      return true;
    case DATATYPE_SHORT:
      Store<SHORT>(value.GetShort(), at);
      return true;
    case DATATYPE_WORD:
      Store<WORD>(value.GetWord(), at);
      return true;
    case DATATYPE_LONG:
      Store<std::int32_t>(value.GetLong(), at);
      return true;
    case DATATYPE_DWORD:
      Store<DWORD>(value.GetDWord(), at);
      return true;
    case DATATYPE_BCD:
      Store<WORD>(EncodeBcd(value.GetDWord()), at);
      return true;
    case DATATYPE_LBCD:
      Store<DWORD>(FwDwordToBcd(value.GetDWord(), nullptr), at);
      return true;
    case DATATYPE_FLOAT:
      Store<float>(value.GetFloat(), at);
      return true;
    case DATATYPE_DOUBLE:
      Store<double>(value.GetDouble(), at);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ReadRegisterValue(RegisterSpot spot, const ValueShape& shape, bool counting, CVariantValue& value) {
  BYTE* at = BytesAt(spot, shape);
  if (at == nullptr) return false;
  return shape.isArray ? ReadArray(at, shape, counting, value) : ReadScalar(at, shape, spot.width, counting, value);
}

bool WriteRegisterValue(RegisterSpot spot, const ValueShape& shape, CVariantValue& value) {
  BYTE* at = BytesAt(spot, shape);
  if (at == nullptr) return false;
  if (!shape.isArray) return WriteScalar(at, shape, spot.width, value);
  const auto* data = static_cast<const BYTE*>(value.GetDataPtr());
  if (data == nullptr || value.GetDataSize() != shape.length) return false;
  WriteArray(at, shape, data);
  return true;
}

void ReadStringValue(const CString& text, CVariantValue& value) {
  const std::string narrow =
      nx::text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  value.SetStringA(narrow.c_str());
}

void WriteStringValue(const CVariantValue& value, CString& text) { CVariantValue::ValueToText(value, text); }

}  // namespace nx::dbsim
