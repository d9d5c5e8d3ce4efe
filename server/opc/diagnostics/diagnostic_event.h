// One diagnostic event of the OPC diagnostics capture: a traced call's label, its start time
// and its lines, each stamped with the milliseconds since the start.
#pragma once

#include <string>

#include "platform/win/types.h"
#include "server/opc/diagnostics/opcdiag_format.h"

namespace nx::opc {

class COpcDiagnosticEvent {
 public:
  COpcDiagnosticEvent() = default;
  // An event read back from a capture file (complete as stored).
  explicit COpcDiagnosticEvent(DiagnosticRecord record) : m_record(std::move(record)), m_complete(true) {}

  // Starts the event now with the label; its first line is "Event started".
  void Start(const std::u16string& label);
  // Appends "%010d: text" with the milliseconds since the start.
  void AddLine(const std::u16string& text);
  // Appends "Event complete" and marks the event complete.
  void Complete();

  bool IsComplete() const { return m_complete; }
  const DiagnosticRecord& Record() const { return m_record; }

 private:
  DiagnosticRecord m_record;
  bool m_complete = false;
  DWORD m_startTick = 0;
};

}  // namespace nx::opc
