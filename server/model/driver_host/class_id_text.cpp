/*
 * Turns class ID text into a CLSID through CLSIDFromString, with a failed parse replaced by the
 * default ID.
 */
#include "server/model/driver_host/class_id_text.h"

#include "platform/mfc/cstring.h"

namespace {

constexpr int kMaxClassIdText = 128;

}  // namespace

void StringToCLSID(const WCHAR* text, CLSID& clsid) {
  const CString head = CString(text).Left(kMaxClassIdText);
  if (CLSIDFromString(head, &clsid) < 0) clsid = kServerDefaultClassId;
}
