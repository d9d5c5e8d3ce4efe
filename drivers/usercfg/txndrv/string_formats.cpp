#include "drivers/usercfg/txndrv/string_formats.h"

#include <algorithm>
#include <cstring>

#include "drivers/usercfg/txndrv/ascii_numbers.h"
#include "platform/text/ansi.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

constexpr std::size_t kLongestText = 8191;
constexpr std::size_t kLongestPacked = 8188;
constexpr std::size_t kLongestWideText = 4095;

// Characters taken from the text, and units of the fixed length, per format.
std::size_t LongestText(DWORD code) {
  if (code == 66) return kLongestPacked;
  return code == 22 || code == 65 ? kLongestText : kLongestWideText;
}

std::size_t FixedUnits(DWORD code, std::size_t length) {
  if (code == 36 || code == 59) return length / 2;
  return code == 66 ? length * 4 / 3 : length;
}

bool IsHexDigit(BYTE c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The text's bytes at the start of `out`: 8-bit text, or UTF-16 units low byte first (60) or
// high byte first (61). 0 when they do not fit.
std::size_t TextBytes(std::u16string_view text, DWORD code, std::span<BYTE> out) {
  if (code == 60 || code == 61) {
    if (2 * text.size() > out.size()) return 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto low = static_cast<BYTE>(text[i] & 0xFF), high = static_cast<BYTE>(text[i] >> 8);
      out[2 * i] = code == 60 ? low : high;
      out[2 * i + 1] = code == 60 ? high : low;
    }
    return 2 * text.size();
  }
  const std::string bytes = text::Utf16ToAnsi(text);
  const std::size_t n = std::min(bytes.size(), LongestText(code));
  if (n > out.size()) return 0;
  std::memcpy(out.data(), bytes.data(), n);
  return n;
}

// Cuts or pads the bytes to `units`: pad bytes, or (pad, 0) and (0, pad) pairs for UTF-16.
std::size_t ToFixedLength(std::size_t n, std::size_t units, DWORD code, char pad, std::span<BYTE> out) {
  for (std::size_t i = n; i < units; ++i) {
    const bool padPosition = code == 60 ? (i % 2 == 0) : code == 61 ? (i % 2 == 1) : true;
    out[i] = padPosition ? static_cast<BYTE>(pad) : 0;
  }
  return units;
}

// The final form of the n bytes in `out`: the count of bytes it takes, 0 on failure.
std::size_t Finish(DWORD code, std::size_t n, std::span<BYTE> out) {
  switch (code) {
    case 36:
      return BytesToHexText(out, n) ? 2 * n : 0;
    case 59:
      if (2 * n > out.size()) return 0;
      for (std::size_t i = n; i-- > 0;) {
        out[2 * i + 1] = out[i];
        out[2 * i] = 0;
      }
      return 2 * n;
    case 65:
      if (!std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), IsHexDigit)) return 0;
      std::transform(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), out.begin(),
                     [](BYTE c) { return static_cast<BYTE>(c >= 'a' ? c - 0x20 : c); });
      return txn::HexTextToBytes(out.data(), n) ? n / 2 : 0;
    case 66:
      return txn::Packed6BitTextToBytes(out.data(), n) ? n * 3 / 4 : 0;
    default:
      return n;
  }
}

}  // namespace

bool EncodeString(std::u16string_view text, txn::CTxnDataFormat& format, std::span<BYTE> out) {
  const DWORD code = format.GetFormat();
  if (code != 22 && code != 36 && code != 59 && code != 60 && code != 61 && code != 65 && code != 66) return false;
  text = text.substr(0, std::min(text.size(), LongestText(code)));
  const LONG padType = format.GetOption(0);
  const bool fixed = format.GetOption(1) > 0;
  std::size_t n = TextBytes(text, code, out);
  if (n == 0 && !text.empty()) return false;
  if (fixed) {
    if (FixedUnits(code, format.GetDataLength()) > out.size()) return false;
    n = ToFixedLength(n, FixedUnits(code, format.GetDataLength()), code, PadCharacter(padType, code != 66), out);
  } else if (code == 65 && n % 2 != 0) {
    if (n + 1 >= 8192)
      n -= 1;  // the longest odd text loses its last character instead
    else
      out[n++] = '0';
  } else if (code == 66) {
    const std::size_t padded = (n + 3) / 4 * 4;
    if (padded > out.size()) return false;
    std::memset(out.data() + n, PadCharacter(padType, false), padded - n);
    n = padded;
  }
  const std::size_t written = Finish(code, n, out);
  if (written == 0 && n != 0) return false;
  if (!fixed) format.SetDataLength(static_cast<DWORD>(code == 65 ? n : written));
  return true;
}

}  // namespace nx::txndrv
