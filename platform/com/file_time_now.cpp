/*
 * Reads the system clock into the caller's FILETIME, refusing null.
 */
#include "platform/com/file_time_now.h"

HRESULT CoFileTimeNow(FILETIME* now) {
  if (now == nullptr) return E_INVALIDARG;
  GetSystemTimeAsFileTime(now);
  return S_OK;
}
