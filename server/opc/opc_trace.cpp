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
    m_handle = m_services.BeginTraceEvent(event, text);
    if (m_handle != 0)
      m_services.AddTraceLine(m_handle, text::Format(u"InterfacePointer = 0x%08X", PointerValue(pointer)));
  } catch (...) {
    m_handle = 0;
  }
}

void COpcTrace::Line(const char16_t* format, ...) {
  if (m_handle == 0) return;
  va_list args;
  va_start(args, format);
  try {
    std::u16string line = text::FormatV(format, args);
    if (line.size() > kLineLimit) line.resize(kLineLimit);
    m_services.AddTraceLine(m_handle, line);
  } catch (...) {
  }
  va_end(args);
}

void COpcTrace::End() {
  if (m_handle == 0) return;
  try {
    m_services.EndTraceEvent(m_handle);
  } catch (...) {
  }
  m_handle = 0;
}

}  // namespace nx::opc
