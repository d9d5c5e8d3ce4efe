/*
 * Converts between UTF-16 strings and the clipboard's byte blocks, with the open, transfer and
 * close steps done in one call.
 */
#include "platform/ui/clipboard.h"
#include "platform/ui/clipboard_formats.h"

namespace nx::ui {

// The text travels as UTF-16 units, little-endian, with a terminating zero unit.
std::optional<std::u16string> ReadClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<std::vector<BYTE>> bytes = GetClipboardBytes(CF_UNICODETEXT);
  // Closed before the result is checked, so a missing text doesn't leave the clipboard open.
  CloseClipboard();
  if (!bytes) return std::nullopt;
  std::u16string text;
  // An odd byte at the end is ignored, and data without a terminating zero is read to its end.
  for (std::size_t at = 0; at + 1 < bytes->size(); at += 2) {
    const char16_t unit = static_cast<char16_t>((*bytes)[at] | ((*bytes)[at + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

bool WriteClipboardText(HWND owner, std::u16string_view text) {
  if (!OpenClipboard(owner)) return false;
  std::vector<BYTE> bytes;
  bytes.reserve((text.size() + 1) * 2);
  for (char16_t unit : text) {
    // Low byte first: 0x20AC is stored as AC 20.
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  // Emptying first also drops the other formats, which would no longer match the new text.
  const bool written = EmptyClipboard() && SetClipboardBytes(CF_UNICODETEXT, std::move(bytes));
  CloseClipboard();
  return written;
}

}  // namespace nx::ui
