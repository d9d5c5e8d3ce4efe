/*
 * Turns the bytes of a ROC parameter into a tag value and a value back into the bytes of a write.
 * DecodeParameter and EncodeParameter each choose by data type, after the ROC clock, which has its
 * own six-byte layout and overrides the type. The caller decides with IsRocClock and passes the
 * answer on as `rocClock`. Nothing is kept between calls: the byte a bit write is merged into
 * comes from the caller. Input that is too short, and values that cannot be represented, are
 * reported by false or an empty optional.
 */
#include "drivers/honeywell_roc/common/roc/values.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "drivers/protocols/common/bcd.h"
#include "drivers/protocols/common/word_order.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/text/ansi.h"
#include "platform/win/time.h"

namespace nx::roc {
namespace {

constexpr int kClockPointType = 12;
constexpr int kClockParameter = 8;
constexpr int kClockBytes = 6;
constexpr int kFirstClockYear = 2000;
constexpr int kLastClockYear = 2099;
constexpr int kYearOffset = 48;  // the year byte is (year + 48) AND 0xFF: 0-99 for 2000-2099
constexpr std::uint32_t kThreeByteMask = 0xFFFFFF;
constexpr double kUnixEpochDate = 25569.0;  // 1970-01-01 as an OLE date
constexpr double kSecondsPerDay = 86400.0;
constexpr unsigned kBcdDigits = 4;
constexpr std::uint8_t kBlank = 0x20;

constexpr protocols::WordOrder kLittleEndian{.highByteFirst = false, .lowWordFirst = true};

// Reads two bytes without checking, as U32 does four; DecodeParameter tests the length before it
// calls either.
std::uint16_t U16(std::span<const std::uint8_t> b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }
std::uint32_t U32(std::span<const std::uint8_t> b) {
  return protocols::GetU32(std::span<const std::uint8_t, 4>(b.data(), 4), kLittleEndian);
}

// The lowest `bytes` bytes of the number, lowest first; higher ones are dropped without notice.
// 0x0A0B0C in 3 bytes gives 0C 0B 0A.
Bytes Little(std::uint32_t value, int bytes) {
  Bytes out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i) & 0xFF));
  return out;
}

// Expects six bytes, which the caller has checked. The fields are not checked one by one; the
// conversion to a date refuses an impossible month or hour.
bool DecodeClock(std::span<const std::uint8_t> b, CVariantValue& value) {
  SYSTEMTIME time{};
  time.wSecond = b[0];
  time.wMinute = b[1];
  time.wHour = b[2];
  time.wDay = b[3];
  time.wMonth = b[4];
  time.wYear = static_cast<WORD>(kFirstClockYear + b[5]);
  DATE date = 0;
  // A clock that holds no calendar time reads as the date 0.
  if (!nx::win::SystemTimeToOleDate(time, date)) date = 0;
  value.SetDouble(date);
  return true;
}

std::optional<Bytes> EncodeClock(const CVariantValue& value) {
  SYSTEMTIME time{};
  if (!nx::win::OleDateToSystemTime(value.GetDouble(), 1000, time)) return std::nullopt;
  // One byte carries the year, so a year outside the century would come back as another: 1999 + 48
  // = 2047 leaves 255, which DecodeClock would read as 2255. For 2009 the sum 2057 leaves 9.
  if (time.wYear < kFirstClockYear || time.wYear > kLastClockYear) return std::nullopt;
  return Bytes{static_cast<std::uint8_t>(time.wSecond), static_cast<std::uint8_t>(time.wMinute),
               static_cast<std::uint8_t>(time.wHour),   static_cast<std::uint8_t>(time.wDay),
               static_cast<std::uint8_t>(time.wMonth),  static_cast<std::uint8_t>((time.wYear + kYearOffset) & 0xFF)};
}

// Text in the ANSI code page, exactly `size` bytes long. Starting from blanks makes short text
// padded, and the smaller of the two lengths keeps long text inside the buffer: with size 4, "AB"
// becomes "AB  " and "ABCDEF" becomes "ABCD".
std::optional<Bytes> EncodeText(const CVariantValue& value, int size) {
  CString text;
  CVariantValue::ValueToText(value, text);
  std::string narrow = text::Utf16ToAnsi(
      std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())));
  Bytes bytes(static_cast<std::size_t>(size), kBlank);
  std::copy_n(narrow.begin(), std::min(narrow.size(), bytes.size()), bytes.begin());
  return bytes;
}

}  // namespace

bool IsRocClock(const RocTagFields& fields, bool deviceHasRocClock) {
  return deviceHasRocClock && fields.pointType == kClockPointType && fields.parameter == kClockParameter;
}

bool DecodeParameter(const RocTagFields& f, DATATYPE type, std::span<const std::uint8_t> b, bool rocClock,
                     CVariantValue& value) {
  // The readers below index without checks, so each fixed-size type asks for its length first.
  const auto need = [&](std::size_t bytes) { return b.size() >= bytes; };
  // Comes before the switch because the clock's date is six calendar bytes, where any other Date
  // is four bytes of seconds.
  if (rocClock) return need(kClockBytes) && DecodeClock(b, value);
  switch (type) {
    case DATATYPE_STRING: {
      // Text is the one type that takes fewer bytes than its size and still succeeds; the smaller
      // length keeps the search inside the bytes given.
      const std::size_t size = std::min<std::size_t>(f.size, b.size());
      // Text ends at the first zero byte, if there is one. Padding blanks are kept, so "AB"
      // written to four bytes reads back as "AB  ".
      const auto end = std::find(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(size), 0);
      const std::u16string text = text::AnsiToUtf16(std::string(b.begin(), end));
      value.SetString(text.c_str());
      return true;
    }
    case DATATYPE_BOOLEAN:
      if (!need(1)) return false;
      value.SetBool((b[0] & f.bitMask) != 0 ? TRUE : FALSE);
      return true;
    case DATATYPE_CHAR:
      if (!need(1)) return false;
      value.SetChar(static_cast<std::int8_t>(b[0]));
      return true;
    case DATATYPE_BYTE:
      if (!need(1)) return false;
      value.SetByte(b[0]);
      return true;
    case DATATYPE_SHORT:
      if (!need(2)) return false;
      // The cast gives the sign back: 0xFFFE becomes -2.
      value.SetShort(static_cast<SHORT>(U16(b)));
      return true;
    case DATATYPE_WORD:
      if (!need(2)) return false;
      value.SetWord(U16(b));
      return true;
    case DATATYPE_BCD:
      if (!need(2)) return false;
      // The word holds one decimal digit in each four bits, so 0x1234 reads as 1234.
      value.SetWord(static_cast<WORD>(protocols::WeighBcdDigits(U16(b), kBcdDigits)));
      return true;
    case DATATYPE_LONG:
    case DATATYPE_DWORD: {
      // A 3-byte reference may be the last thing in the block, so asking for four bytes would
      // refuse a complete value.
      if (!need(f.threeBytes ? 3 : 4)) return false;
      const std::uint32_t number = f.threeBytes ? (b[0] | b[1] << 8 | b[2] << 16) & kThreeByteMask : U32(b);
      if (type == DATATYPE_LONG) {
        value.SetLong(static_cast<LONG>(number));
      } else {
        value.SetDWord(number);
      }
      return true;
    }
    case DATATYPE_FLOAT:
      if (!need(4)) return false;
      // NaN, infinities and denormals become 0, so clients never see them.
      value.SetFloat(protocols::ZeroIfNotNormal(std::bit_cast<float>(U32(b))));
      return true;
    case DATATYPE_DATE:
      if (!need(4)) return false;
      // The divisor is a double, so the time of day survives: 43200 seconds give 25569.5, noon on
      // 1 January 1970.
      value.SetDouble(kUnixEpochDate + U32(b) / kSecondsPerDay);
      return true;
    default:
      return false;
  }
}

std::optional<Bytes> EncodeParameter(const RocTagFields& f, DATATYPE type, const CVariantValue& value, bool rocClock,
                                     std::uint8_t current) {
  if (rocClock) return EncodeClock(value);
  switch (type) {
    case DATATYPE_STRING:
      return EncodeText(value, f.size);
    case DATATYPE_BOOLEAN:
      // The device takes a whole byte, so the neighbouring bits are sent as `current` has them; a
      // stale byte would write old values back to them.
      return Bytes{static_cast<std::uint8_t>(value.GetBool() ? current | f.bitMask : current & ~f.bitMask)};
    case DATATYPE_CHAR:
      return Bytes{static_cast<std::uint8_t>(value.GetChar())};
    case DATATYPE_BYTE:
      return Bytes{value.GetByte()};
    case DATATYPE_SHORT:
      return Little(static_cast<std::uint16_t>(value.GetShort()), 2);
    case DATATYPE_WORD:
      return Little(value.GetWord(), 2);
    case DATATYPE_BCD: {
      const auto bcd = protocols::ToBcd(value.GetWord(), kBcdDigits);
      // Four digits hold at most 9999, and a larger number is refused rather than cut.
      if (!bcd) return std::nullopt;
      return Little(static_cast<std::uint32_t>(*bcd), 2);
    }
    case DATATYPE_LONG:
      return Little(static_cast<std::uint32_t>(value.GetLong()), 4);
    case DATATYPE_DWORD:
      return Little(value.GetDWord(), f.threeBytes ? 3 : 4);
    case DATATYPE_FLOAT:
      return Little(std::bit_cast<std::uint32_t>(value.GetFloat()), 4);
    case DATATYPE_DATE: {
      // A time of day is seldom exact as a fraction of a day, so the product may fall just under
      // the whole second; rounding keeps it from losing one.
      const double seconds = std::round((value.GetDouble() - kUnixEpochDate) * kSecondsPerDay);
      // Written as a negated range so that NaN is refused too, since it fails both comparisons.
      // The cast below is defined only for numbers that fit 32 bits.
      if (!(seconds >= 0 && seconds <= 0xFFFFFFFF)) return std::nullopt;
      return Little(static_cast<std::uint32_t>(seconds), 4);
    }
    default:
      return std::nullopt;
  }
}

int WriteValueBytes(const RocTagFields& f, DATATYPE type, bool rocClock) {
  if (rocClock) return kClockBytes;
  switch (type) {
    case DATATYPE_STRING:
      // The full size even for short text, because EncodeText pads it.
      return f.size;
    case DATATYPE_BOOLEAN:
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return 2;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return f.threeBytes ? 3 : 4;
    case DATATYPE_FLOAT:
    case DATATYPE_BCD:
    case DATATYPE_DATE:
      return 4;
    default:
      return 0;
  }
}

}  // namespace nx::roc
