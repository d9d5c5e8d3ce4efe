/*
 * Both entry points end in Search, which hands the capture a start position and records whether it
 * found anything; that record decides where the next FindNext begins.
 */
#include "server/ui/opc_diagnostics/event_search.h"

namespace nx::opcdiagui {

FindResult CEventSearch::Find(opc::COpcDiagnostics& capture, const FindSettings& settings) {
  m_settings = settings;
  m_searched = true;
  return Search(capture, -1, -1);
}

FindResult CEventSearch::FindNext(opc::COpcDiagnostics& capture, int selectedEvent, int selectedLine) {
  if (m_lastFailed) return Search(capture, -1, -1);
  // A search in the lines goes on inside the selected event; one in the labels after it.
  return Search(capture, selectedEvent, m_settings.searchDetails ? selectedLine : -1);
}

FindResult CEventSearch::Search(opc::COpcDiagnostics& capture, int startEvent, int startLine) {
  FindResult result;
  if (m_settings.searchDetails) {
    result.event = capture.FindEvent(startEvent, startLine, m_settings.text, m_settings.matchCase, &result.line);
    // Makes every failed result equal to a default FindResult, whatever the call left in the line.
    if (result.event < 0) result.line = -1;
  } else {
    result.event = capture.FindEvent(startEvent, -1, m_settings.text, m_settings.matchCase, nullptr);
  }
  m_lastFailed = result.event < 0;
  return result;
}

}  // namespace nx::opcdiagui
