/*
 * Each format is registered on first use; the function's static keeps the identifier for later
 * calls.
 */
#include "server/dde/dde_server_formats.h"

#include "platform/ui/clipboard_formats.h"

namespace nx::dde {

UINT XlTableFormat() {
  static const UINT format = RegisterClipboardFormatW(u"XlTable");
  return format;
}

UINT PackedFormat() {
  static const UINT format = RegisterClipboardFormatW(u"PackedDDE v1.0");
  return format;
}

}  // namespace nx::dde
