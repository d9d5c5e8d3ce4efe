#include "platform/tapi/handles.h"

#include <atomic>

namespace nx::tapi {
namespace {

// The next number of the sequence within the mask, skipping 0.
DWORD NextOf(std::atomic<DWORD>& counter, DWORD mask) {
  DWORD value = 0;
  while (value == 0) value = counter.fetch_add(1) & mask;
  return value;
}

}  // namespace

DWORD NextHandle() {
  static std::atomic<DWORD> next{1};
  return NextOf(next, 0xFFFFFFFFu);
}

LONG NextRequestID() {
  static std::atomic<DWORD> next{1};
  return static_cast<LONG>(NextOf(next, 0x7FFFFFFFu));
}

}  // namespace nx::tapi
