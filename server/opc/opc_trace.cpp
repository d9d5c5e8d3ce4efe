#include "server/opc/opc_trace.h"

#include <cstdarg>

#include "platform/text/format.h"

namespace nx::opc {

namespace {

constexpr std::size_t kLineLimit = 511;

}  // namespace

void COpcTrace::Begin(int event, const char16_t* title, DWORD clientId, const void* pointer) {
  try {
    const std::u16string text = clientId != 0 ? text::Format(u"[ClientID: %08X] %s", clientId, title) : title;
    handle_ = services_.BeginTraceEvent(event, text);
    if (handle_ != 0)
      services_.AddTraceLine(handle_, text::Format(u"InterfacePointer = 0x%08X", PointerValue(pointer)));
  } catch (...) {
    handle_ = 0;
  }
}

void COpcTrace::Line(const char16_t* format, ...) {
  if (handle_ == 0) return;
  va_list args;
  va_start(args, format);
  try {
    std::u16string line = text::FormatV(format, args);
    if (line.size() > kLineLimit) line.resize(kLineLimit);
    services_.AddTraceLine(handle_, line);
  } catch (...) {
  }
  va_end(args);
}

void COpcTrace::End() {
  if (handle_ == 0) return;
  try {
    services_.EndTraceEvent(handle_);
  } catch (...) {
  }
  handle_ = 0;
}

}  // namespace nx::opc
