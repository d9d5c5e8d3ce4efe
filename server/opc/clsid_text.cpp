/*
 * Formats a class ID with StringFromGUID2; the 38 characters and the terminator fit the buffer of
 * 40.
 */
#include "server/opc/clsid_text.h"

namespace nx::opc {

std::u16string ClsidText(const CLSID& clsid) {
  OLECHAR buffer[40] = {};
  StringFromGUID2(clsid, buffer, 40);
  return buffer;
}

}  // namespace nx::opc
