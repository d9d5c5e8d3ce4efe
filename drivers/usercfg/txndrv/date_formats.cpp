#include "drivers/usercfg/txndrv/date_formats.h"

#include <array>
#include <cstring>

#include "drivers/usercfg/txndrv/ascii_numbers.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

enum class Part : unsigned char { Month, Day, Year, ShortYear, Hour, Minute, Second, Delimiter, Marker };

struct Piece {
  Part part;
  BYTE delimiter = 0;
};

// The pieces of a format in their order on the wire; the same list reads and writes a field.
struct Layout {
  std::array<Piece, 16> pieces{};
  std::size_t count = 0;
  std::size_t bytes = 0;

  void Add(Part part, BYTE delimiter = 0) {
    pieces[count++] = {part, delimiter};
    bytes += part == Part::Year ? 2 : part == Part::Marker ? 2 : 1;
  }
  // A delimiter option of 0..255 is the byte; any other (-2, unset) none.
  void AddDelimiter(LONG option) {
    if (option >= 0 && option <= 0xFF) Add(Part::Delimiter, static_cast<BYTE>(option));
  }
};

Layout LayoutOf(const txn::CTxnDataFormat& format) {
  const DWORD code = format.GetFormat();
  const LONG date = format.GetOption(2), time = format.GetOption(3), separator = format.GetOption(4);
  Layout layout;
  const auto addDate = [&](Part first, Part second, Part year) {
    layout.Add(first);
    layout.AddDelimiter(date);
    layout.Add(second);
    layout.AddDelimiter(date);
    layout.Add(year);
  };
  switch (code) {
    case 53:
      addDate(Part::Month, Part::Day, Part::Year);
      break;
    case 54:
      addDate(Part::Month, Part::Day, Part::ShortYear);
      break;
    case 55:
      addDate(Part::Day, Part::Month, Part::Year);
      break;
    case 56:
      addDate(Part::Day, Part::Month, Part::ShortYear);
      break;
    case 58:
      addDate(Part::Month, Part::Day, Part::Year);
      layout.AddDelimiter(separator);
      break;
    default:
      break;
  }
  if (code == 57 || code == 58) {
    layout.Add(Part::Hour);
    layout.AddDelimiter(time);
    layout.Add(Part::Minute);
    layout.AddDelimiter(time);
    layout.Add(Part::Second);
    if (format.GetOption(1) > 0) {
      layout.AddDelimiter(separator);
      layout.Add(Part::Marker);
    }
  }
  return layout;
}

// The hex coding of data kinds 1 (once) and 2 (twice): characters per byte.
std::size_t CharactersPerByte(const txn::CTxnDataFormat& format) {
  const LONG kind = format.GetOption(0);
  return kind == 1 ? 2 : kind == 2 ? 4 : 1;
}

}  // namespace

bool IsDateTimeFormat(DWORD code) { return code >= 53 && code <= 58; }

bool DecodeDateTime(const txn::CTxnDataFormat& format, std::span<const BYTE> field, const SYSTEMTIME& localNow,
                    SYSTEMTIME& time, std::span<BYTE> area) {
  if (!IsDateTimeFormat(format.GetFormat())) return false;
  const Layout layout = LayoutOf(format);
  const std::size_t coded = layout.bytes * CharactersPerByte(format);
  if (field.size() < coded || area.size() < coded) return false;
  std::memcpy(area.data(), field.data(), coded);
  for (std::size_t n = coded; n > layout.bytes; n /= 2) txn::HexTextToBytes(area.data(), n);
  time = localNow;
  bool pm = false, marked = false;
  const BYTE* b = area.data();
  for (std::size_t i = 0; i < layout.count; ++i) {
    switch (layout.pieces[i].part) {
      case Part::Month:
        time.wMonth = *b;
        break;
      case Part::Day:
        time.wDay = *b;
        break;
      case Part::Year:
        time.wYear = static_cast<WORD>(b[0] << 8 | b[1]);
        break;
      case Part::ShortYear:
        time.wYear = static_cast<WORD>(localNow.wYear - localNow.wYear % 1000 + *b);
        break;
      case Part::Hour:
        time.wHour = *b;
        break;
      case Part::Minute:
        time.wMinute = *b;
        break;
      case Part::Second:
        time.wSecond = *b;
        break;
      case Part::Marker:
        marked = true;
        pm = b[0] == 'P' && b[1] == 'M';
        break;
      case Part::Delimiter:
        break;
    }
    b += layout.pieces[i].part == Part::Year || layout.pieces[i].part == Part::Marker ? 2 : 1;
  }
  // 12 AM is midnight, 12 PM noon.
  if (marked && time.wHour == 12)
    time.wHour = pm ? 12 : 0;
  else if (pm && time.wHour >= 1 && time.wHour <= 11)
    time.wHour = static_cast<WORD>(time.wHour + 12);
  return true;
}

std::size_t EncodeDateTime(const txn::CTxnDataFormat& format, const SYSTEMTIME& time, std::span<BYTE> out) {
  if (!IsDateTimeFormat(format.GetFormat())) return 0;
  const Layout layout = LayoutOf(format);
  const std::size_t perByte = CharactersPerByte(format);
  if (out.size() < layout.bytes * perByte) return 0;
  const bool twelveHours = format.GetOption(1) > 0;
  const bool pm = time.wHour >= 12;
  BYTE* b = out.data();
  for (std::size_t i = 0; i < layout.count; ++i) {
    const Piece& piece = layout.pieces[i];
    switch (piece.part) {
      case Part::Month:
        *b++ = static_cast<BYTE>(time.wMonth);
        break;
      case Part::Day:
        *b++ = static_cast<BYTE>(time.wDay);
        break;
      case Part::Year:
        *b++ = static_cast<BYTE>(time.wYear >> 8);
        *b++ = static_cast<BYTE>(time.wYear);
        break;
      case Part::ShortYear:
        *b++ = static_cast<BYTE>(time.wYear % 1000);
        break;
      case Part::Hour: {
        const WORD hour = twelveHours ? static_cast<WORD>(time.wHour % 12 == 0 ? 12 : time.wHour % 12) : time.wHour;
        *b++ = static_cast<BYTE>(hour);
        break;
      }
      case Part::Minute:
        *b++ = static_cast<BYTE>(time.wMinute);
        break;
      case Part::Second:
        *b++ = static_cast<BYTE>(time.wSecond);
        break;
      case Part::Delimiter:
        *b++ = piece.delimiter;
        break;
      case Part::Marker:
        *b++ = pm ? 'P' : 'A';
        *b++ = 'M';
        break;
    }
  }
  std::size_t n = layout.bytes;
  for (std::size_t coded = 1; coded < perByte; coded *= 2, n *= 2) BytesToHexText(out, n);
  return n;
}

}  // namespace nx::txndrv
