#include "drivers/usercfg/txndrv/tag_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/usercfg/txndrv/value_converter.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/win/time.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

constexpr DWORD kFormatMultiBit = 32;
constexpr DWORD kFormatBitField = 23;
constexpr std::size_t kMaxHexSourceBytes = 4096;

bool IsSignedType(DWORD type) { return type == DATATYPE_CHAR || type == DATATYPE_SHORT || type == DATATYPE_LONG; }

double BooleanTrue(const txn::CTxnDataFormat& format) {
  const LONG bits = format.GetOption(1);
  if (format.GetFormat() == kFormatMultiBit) {
    return bits >= 32 ? 4294967295.0 : bits > 0 ? static_cast<double>((std::uint64_t{1} << bits) - 1) : 1.0;
  }
  if (format.GetFormat() == kFormatBitField) {
    return bits > 0 ? static_cast<double>((1u << std::min<LONG>(bits, 8)) - 1) : 1.0;
  }
  return 1.0;
}

}  // namespace

bool IsAsciiHexFormat(DWORD code) {
  switch (code) {
    case 17:
    case 18:
    case 19:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 34:
    case 36:
    case 37:
    case 48:
    case 49:
    case 50:
    case 62:
    case 63:
    case 65:
      return true;
    default:
      return false;
  }
}

bool DecodeString(std::span<const BYTE> field, DWORD code, std::u16string& text) {
  std::vector<BYTE> bytes(field.begin(), field.end());
  if (bytes.size() >= txn::kMaxBufferBytes) bytes.resize(txn::kMaxBufferBytes - 1);
  text.clear();
  switch (code) {
    case 22:
      break;
    case 36:
      if (!txn::HexTextToBytes(bytes.data(), bytes.size())) return false;
      bytes.resize(bytes.size() / 2);
      break;
    case 59:
      for (std::size_t i = 1; i < bytes.size(); i += 2) text.push_back(bytes[i]);
      return true;
    case 60:
    case 61:
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const BYTE low = code == 60 ? bytes[i] : bytes[i + 1];
        const BYTE high = code == 60 ? bytes[i + 1] : bytes[i];
        text.push_back(static_cast<char16_t>(low | (high << 8)));
      }
      return true;
    case 65: {
      const std::size_t n = std::min(bytes.size(), kMaxHexSourceBytes);
      for (std::size_t i = 0; i < n; ++i) {
        WCHAR high = 0, low = 0;
        txn::ByteToHexChars(bytes[i], high, low, false);
        text.push_back(high);
        text.push_back(low);
      }
      return true;
    }
    case 66: {
      std::size_t n = bytes.size();
      while (n % 4 == 0 && n != 0) --n;
      n -= n % 3;
      bytes.resize(n * 4 / 3 + 1);
      if (!txn::BytesToPacked6BitText(bytes.data(), n)) return false;
      bytes.resize(n * 4 / 3);
      break;
    }
    default:
      return false;
  }
  for (BYTE byte : bytes) text.push_back(byte);
  return true;
}

bool DecodeTagValue(TxnValueConverter& converter, DWORD dataType, std::span<const BYTE> field,
                    txn::CTxnDataFormat& format, CVariantValue& value) {
  value.Clear();
  if (dataType == DATATYPE_STRING) {
    std::u16string text;
    if (!DecodeString(field, format.GetFormat(), text)) return false;
    value.SetString(text.c_str());
    return true;
  }
  if (dataType == DATATYPE_DATE) {
    SYSTEMTIME now{}, time{};
    GetLocalTime(&now);
    FILETIME fileTime{};
    if (!converter.DecodeDateTime(field, format, now, time) || !SystemTimeToFileTime(&time, &fileTime)) return false;
    value.SetFileTime(fileTime);
    return true;
  }
  if (dataType > DATATYPE_DATE) return false;
  double x = 0;
  if (!converter.DecodeNumber(x, IsSignedType(dataType), field, format)) return false;
  // BCD fields decode to their number; the tag holds it as the unsigned type of its width.
  int numberType = static_cast<int>(dataType);
  if (dataType == DATATYPE_BCD) numberType = DATATYPE_WORD;
  if (dataType == DATATYPE_LBCD) numberType = DATATYPE_DWORD;
  return kit::SetNumberValue(numberType, x, value);
}

bool EncodeTagValue(TxnValueConverter& converter, DWORD dataType, const CVariantValue& value,
                    txn::CTxnDataFormat& format, std::span<BYTE> out, std::size_t& length) {
  bool done = false;
  switch (dataType) {
    case DATATYPE_STRING: {
      CString text;
      CVariantValue::ValueToText(value, text);
      done = converter.EncodeString(out, std::u16string_view(text, static_cast<std::size_t>(text.GetLength())), format);
      break;
    }
    case DATATYPE_DATE: {
      SYSTEMTIME time{};
      done = VariantTimeToSystemTime(value.GetDouble(), &time) != 0 && converter.EncodeDateTime(out, format, time);
      break;
    }
    case DATATYPE_BOOLEAN:
      done = converter.EncodeNumber(out, value.GetBool() ? BooleanTrue(format) : 0.0, false, format);
      break;
    case DATATYPE_CHAR:
    case DATATYPE_SHORT:
    case DATATYPE_LONG:
      done = converter.EncodeNumber(out, static_cast<double>(value.GetLong()), true, format);
      break;
    case DATATYPE_BYTE:
      done = converter.EncodeNumber(out, static_cast<double>(value.GetByte()), false, format);
      break;
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      done = converter.EncodeNumber(out, static_cast<double>(value.GetWord()), false, format);
      break;
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      done = converter.EncodeNumber(out, static_cast<double>(value.GetDWord()), false, format);
      break;
    case DATATYPE_FLOAT:
      done = converter.EncodeNumber(out, static_cast<double>(value.GetFloat()), false, format);
      break;
    case DATATYPE_DOUBLE:
      done = converter.EncodeNumber(out, value.GetDouble(), false, format);
      break;
    default:
      return false;
  }
  if (!done) return false;
  length = std::min<std::size_t>(format.GetDataLength(), out.size());
  return true;
}

}  // namespace nx::txndrv
