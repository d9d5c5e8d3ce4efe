// The process's own clipboard: blocks of bytes by format. As on the desktop, one thread at a
// time opens it; emptying, putting and reading data need it open by the calling thread.
// It is not the desktop's clipboard: other processes do not see it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

// FALSE (ERROR_ACCESS_DENIED) while another thread holds it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Drops every format.
BOOL EmptyClipboard();
// Needs no open clipboard.
BOOL IsClipboardFormatAvailable(UINT format);
// A number that changes whenever the clipboard's contents do (emptied, data put).
DWORD GetClipboardSequenceNumber();

namespace nx::ui {

// Replaces the data of one format; false when the caller has not opened the clipboard or the
// format is 0.
bool SetClipboardBytes(UINT format, std::vector<BYTE> data);
// The data of one format; nothing when absent or when the caller has not opened the clipboard.
std::optional<std::vector<BYTE>> GetClipboardBytes(UINT format);

// CF_UNICODETEXT as a whole: opens the clipboard for `owner`, reads or replaces the text
// (UTF-16 up to its terminating zero), closes it. Nothing, or false, when another thread
// holds the clipboard open or there is no such text.
std::optional<std::u16string> ReadClipboardText(HWND owner);
bool WriteClipboardText(HWND owner, std::u16string_view text);

}  // namespace nx::ui
