/*
 * Records one diagnostic event as a label and timed lines: Start resets the record, AddLine
 * appends to it, and Complete adds the closing line and marks it complete.
 */
#include "server/opc/diagnostics/diagnostic_event.h"

#include "platform/text/format.h"
#include "platform/win/clock.h"

namespace nx::opc {

void COpcDiagnosticEvent::Start(const std::u16string& label) {
  m_record = {};
  m_record.start.SetNow();
  m_record.label = label;
  m_complete = false;
  // Must be set before the first AddLine, which measures from it.
  m_startTick = GetTickCount();
  AddLine(u"Event started");
}

// Puts the milliseconds since Start before the text: from tick 0xFFFFFFF0 to 0x10 is 32, giving
// "0000000032: ".
void COpcDiagnosticEvent::AddLine(const std::u16string& text) {
  // A 32-bit tick difference: right across the tick's wrap.
  const DWORD elapsed = GetTickCount() - m_startTick;
  m_record.lines.push_back(text::Format(u"%010d: %s", elapsed, text.c_str()));
}

void COpcDiagnosticEvent::Complete() {
  AddLine(u"Event complete");
  m_complete = true;
}

}  // namespace nx::opc
