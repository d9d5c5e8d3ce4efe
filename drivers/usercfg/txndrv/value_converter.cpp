#include "drivers/usercfg/txndrv/value_converter.h"

#include <cstring>

#include "drivers/usercfg/txndrv/ascii_numbers.h"
#include "drivers/usercfg/txndrv/binary_formats.h"
#include "drivers/usercfg/txndrv/date_formats.h"
#include "drivers/usercfg/txndrv/dynamic_table_format.h"
#include "drivers/usercfg/txndrv/string_formats.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

enum AsciiCode : DWORD {
  kAsciiInteger = 20,
  kAsciiReal = 21,
  kAsciiHexInteger = 51,
  kPackedInteger = 67,
  kPackedReal = 68,
};

bool IsAsciiFormat(DWORD code) {
  return code == kAsciiInteger || code == kAsciiReal || code == kAsciiHexInteger || code == kPackedInteger ||
         code == kPackedReal;
}

bool IsTextFormat(DWORD code) {
  return code == 22 || code == 59 || code == 60 || code == 61 || code == 65 || code == 66;
}

// The options of the ASCII formats, which each family keeps in its own places.
struct AsciiOptions {
  LONG padType = 0;
  int precision = 0;
  bool fixedLength = false;
  char mark = '.';
};

AsciiOptions OptionsOf(const txn::CTxnDataFormat& format) {
  const auto option = [&format](int index) { return format.GetOption(index); };
  const DWORD code = format.GetFormat();
  AsciiOptions options{.padType = option(0), .precision = 0, .fixedLength = option(1) > 0, .mark = '.'};
  if (code == kAsciiReal || code == kPackedReal) {
    options.precision = option(1) > 0 ? option(1) : 0;
    options.fixedLength = option(2) > 0;
    options.mark = option(code == kAsciiReal ? 5 : 4) > 0 ? ',' : '.';
  }
  return options;
}

// Rounds n characters at the start of `out` up to a multiple of four with pad characters in
// front, then packs them 6 bits each; the count of bytes, 0 on failure.
std::size_t PadAndPack(std::span<BYTE> out, std::size_t n, char pad) {
  const std::size_t padded = (n + 3) / 4 * 4;
  if (n == 0 || padded > out.size()) return 0;
  std::memmove(out.data() + (padded - n), out.data(), n);
  std::memset(out.data(), pad, padded - n);
  return txn::Packed6BitTextToBytes(out.data(), padded) ? padded * 3 / 4 : 0;
}

}  // namespace

bool TxnValueConverter::DecodeNumber(double& value, bool isSigned, std::span<const BYTE> field,
                                     const txn::CTxnDataFormat& format) {
  const DWORD code = format.GetFormat();
  if (IsBinaryFormat(code)) return DecodeBinary(format, isSigned, field, value);
  if (code == txn::kFormatDynamicTable) return DecodeDynamicTable(format, field, value, Text());
  if (IsAsciiFormat(code)) return DecodeAscii(value, field, format);
  if (!IsTextFormat(code)) return false;
  value = 0.0;
  return true;
}

bool TxnValueConverter::EncodeNumber(std::span<BYTE> out, double value, bool isSigned, txn::CTxnDataFormat& format) {
  const DWORD code = format.GetFormat();
  if (IsBinaryFormat(code)) return EncodeBinary(format, isSigned, value, out);
  if (code == txn::kFormatDynamicTable) return EncodeDynamicTable(format, value, out, Text());
  if (code == kPackedInteger || code == kPackedReal) return EncodePacked(out, value, format);
  if (IsAsciiFormat(code)) return EncodeAscii(out, value, format);
  return IsTextFormat(code) && code != 66;
}

bool TxnValueConverter::DecodeAscii(double& value, std::span<const BYTE> field, const txn::CTxnDataFormat& format) {
  const DWORD code = format.GetFormat();
  const std::size_t length = format.GetDataLength();
  if (field.size() < length || length >= kTextAreaSize) return false;
  const std::span<const BYTE> chars = field.first(length);
  switch (code) {
    case kAsciiInteger:
      value = ParseAsciiInteger(chars, Text());
      return true;
    case kAsciiReal:
      value = ParseAsciiReal(chars, OptionsOf(format).mark == ',', true, Text());
      return true;
    case kAsciiHexInteger:
      value = ParseHexInteger(chars);
      return true;
    default:
      break;
  }
  // The packed forms: three bytes hold four characters.
  const std::size_t characters = length * 4 / 3;
  if (characters >= kTextAreaSize) return false;
  if (length != 0) std::memcpy(m_text.data(), chars.data(), length);
  if (!txn::BytesToPacked6BitText(TextBytes().data(), length)) return false;
  const std::span<const BYTE> text = TextBytes().first(characters);
  value = code == kPackedInteger ? ParseAsciiInteger(text, Text())
                                 : ParseAsciiReal(text, OptionsOf(format).mark == ',', false, Text());
  return true;
}

bool TxnValueConverter::EncodeAscii(std::span<BYTE> out, double value, txn::CTxnDataFormat& format) {
  const DWORD code = format.GetFormat();
  const AsciiOptions options = OptionsOf(format);
  const std::size_t fixed = options.fixedLength ? format.GetDataLength() : 0;
  const char pad = PadCharacter(options.padType, true);
  std::size_t n = 0;
  if (code == kAsciiInteger) {
    n = PrintAsciiInteger(TruncateToInt32(value), fixed, pad, out);
  } else if (code == kAsciiHexInteger) {
    if (value < 0) return false;
    n = PrintHexInteger(TruncateToDword(value), fixed, pad, out);
  } else if (options.fixedLength) {
    n = PrintRealFixed(value, fixed, options.precision, options.mark, pad, out, Text());
  } else {
    n = PrintRealVariable(value, options.precision, options.mark, out, Text());
  }
  if (n == 0) return false;
  if (!options.fixedLength) format.SetDataLength(static_cast<DWORD>(n));
  return true;
}

bool TxnValueConverter::EncodePacked(std::span<BYTE> out, double value, txn::CTxnDataFormat& format) {
  const AsciiOptions options = OptionsOf(format);
  const char pad = PadCharacter(options.padType, false);
  const bool integer = format.GetFormat() == kPackedInteger;
  if (!options.fixedLength) {
    const std::size_t n = integer ? PrintAsciiInteger(TruncateToInt32(value), 0, pad, out)
                                  : PrintRealVariable(value, options.precision, options.mark, out, Text());
    const std::size_t bytes = PadAndPack(out, n, pad);
    if (bytes == 0) return false;
    format.SetDataLength(static_cast<DWORD>(bytes));
    return true;
  }
  const std::size_t characters = format.GetDataLength() * 4 / 3;
  if (characters == 0 || characters % 4 != 0) return false;
  const std::size_t n = integer ? PrintAsciiInteger(TruncateToInt32(value), characters, pad, out)
                                : PrintRealFixed(value, characters, options.precision, options.mark, pad, out, Text());
  return n != 0 && txn::Packed6BitTextToBytes(out.data(), n);
}

bool TxnValueConverter::EncodeString(std::span<BYTE> out, std::u16string_view text, txn::CTxnDataFormat& format) {
  return txndrv::EncodeString(text, format, out);
}

bool TxnValueConverter::DecodeDateTime(std::span<const BYTE> field, const txn::CTxnDataFormat& format,
                                       const SYSTEMTIME& localNow, SYSTEMTIME& time) {
  return txndrv::DecodeDateTime(format, field, localNow, time, TextBytes());
}

bool TxnValueConverter::EncodeDateTime(std::span<BYTE> out, const txn::CTxnDataFormat& format, const SYSTEMTIME& time) {
  return txndrv::EncodeDateTime(format, time, out) != 0;
}

}  // namespace nx::txndrv
