// The one converter of the driver between a tag's value and a field's bytes, for every format
// code: numbers cross as doubles, texts as UTF-16, dates as SYSTEMTIME. It holds the fixed
// text area that the ASCII formats assemble their digits in; nothing is allocated per call.
// Not thread-safe: the driver uses it under its driver-wide lock.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/win/time.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"

namespace nx::txndrv {

// The largest field, and the text area (the field and its terminator, rounded up).
inline constexpr std::size_t kFieldSize = 8192;
inline constexpr std::size_t kTextAreaSize = 8196;

class TxnValueConverter {
 public:
  // The field's value; false for an unknown code, 36 and 53 to 58 (texts and dates go their
  // own ways), a field shorter than the format or text that cannot be decoded. The text
  // formats succeed with 0.0. `isSigned` matters only for the 24-bit format.
  bool DecodeNumber(double& value, bool isSigned, std::span<const BYTE> field, const txn::CTxnDataFormat& format);
  // Writes the format's bytes into `out`; a format of variable length given no fixed length
  // gets the count written as its data length. False as DecodeNumber, for the packed 6-bit
  // text, for a negative hex integer, a value that is not finite in an ASCII real, no
  // matching item of a format table, or bytes that do not fit `out`.
  bool EncodeNumber(std::span<BYTE> out, double value, bool isSigned, txn::CTxnDataFormat& format);
  // The string formats 22, 36, 59, 60, 61, 65, 66 (string_formats.h).
  bool EncodeString(std::span<BYTE> out, std::u16string_view text, txn::CTxnDataFormat& format);
  // Formats 53 to 58 (date_formats.h); the fields a format does not carry keep `localNow`'s.
  bool DecodeDateTime(std::span<const BYTE> field, const txn::CTxnDataFormat& format, const SYSTEMTIME& localNow,
                      SYSTEMTIME& time);
  // Formats 53 to 58; false for another or bytes that do not fit.
  bool EncodeDateTime(std::span<BYTE> out, const txn::CTxnDataFormat& format, const SYSTEMTIME& time);

 private:
  bool DecodeAscii(double& value, std::span<const BYTE> field, const txn::CTxnDataFormat& format);
  bool EncodeAscii(std::span<BYTE> out, double value, txn::CTxnDataFormat& format);
  bool EncodePacked(std::span<BYTE> out, double value, txn::CTxnDataFormat& format);
  std::span<char> Text() { return m_text; }
  std::span<BYTE> TextBytes() { return {reinterpret_cast<BYTE*>(m_text.data()), m_text.size()}; }

  std::array<char, kTextAreaSize> m_text{};
};

}  // namespace nx::txndrv
