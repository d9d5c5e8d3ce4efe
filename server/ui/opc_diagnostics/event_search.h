// The search of the OPC diagnostics window: a text in the events' labels and, with "Search
// Details", in their lines. Find starts at the first event; find next goes on after the
// selected event (or, with details, the selected line), and starts over at the first event
// after a search that found nothing.
#pragma once

#include <string>

#include "server/opc/diagnostics/opc_diagnostics.h"

namespace nx::opcdiagui {

struct FindSettings {
  std::u16string text;
  bool matchCase = false;
  bool searchDetails = false;
};

// Where a search stopped: the event (-1: no match) and the line in it (-1: its label).
struct FindResult {
  int event = -1;
  int line = -1;
  bool operator==(const FindResult&) const = default;
};

class CEventSearch {
 public:
  // A new search from the first event; remembers the settings for find next.
  FindResult Find(opc::COpcDiagnostics& capture, const FindSettings& settings);
  // Repeats the remembered search after the selected event and line (-1: none).
  FindResult FindNext(opc::COpcDiagnostics& capture, int selectedEvent, int selectedLine);

  // True once a search with a text has run: find next then repeats it, else it asks anew.
  bool CanRepeat() const { return m_searched && !m_settings.text.empty(); }
  const FindSettings& Settings() const { return m_settings; }

 private:
  FindResult Search(opc::COpcDiagnostics& capture, int startEvent, int startLine);

  FindSettings m_settings;
  bool m_searched = false;
  bool m_lastFailed = false;
};

}  // namespace nx::opcdiagui
