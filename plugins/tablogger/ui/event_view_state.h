// What the configuration window's event view decides, apart from its list control: which
// entry a row shows, the refresh of every timer tick, sorting by a header click, the texts and
// images of a row and the settings kept in the host's profile (section "Data Logger Event
// View").
//
// Refresh: a tick that finds the store changed counts; ten such ticks in a row refresh the
// list, and so does the first quiet tick after changes. So a burst of messages is shown at
// the latest after five seconds (at 500 ms a tick) and the list catches up within half a
// second after the burst ends.
#pragma once

#include <array>

#include "platform/mfc/cstring.h"
#include "plugins/tablogger/ui/event_store.h"

namespace nx::tablogger {

inline constexpr const char16_t* kEventViewSection = u"Data Logger Event View";
inline constexpr UINT kEventViewTimerMs = 500;
inline constexpr int kEventViewColumns = 4;  // Date, Time, Source, Event

struct EventViewSettings {
  std::array<int, kEventViewColumns> widths{100, 100, 100, 300};
  int sortColumn = 0;  // 0 Date, 1 Time
  bool oldestFirst = true;
  bool autoScroll = true;

  // Read from the profile and corrected: a negative width takes its default, a sort column
  // above 1 becomes 0, a sort order other than 0 and 1 becomes 1, a positive auto-scroll is on.
  static EventViewSettings Load();
  void Save() const;
};

struct EventViewRefresh {
  bool setCount = false;  // set the list's item count to `count`
  DWORD count = 0;
  bool scrollToNewest = false;
  bool redrawAll = false;
};

class CEventViewState {
 public:
  static constexpr DWORD kBurstTicks = 10;

  explicit CEventViewState(EventViewSettings settings = {}) : m_settings(settings) {}

  // One timer tick over the store.
  EventViewRefresh OnTimer(CEventStore& store);
  // A click on column `column`'s header; false (the caller beeps) for a column other than
  // Date and Time. The next tick redraws the list.
  bool OnHeaderClick(int column);
  // Inverts auto-scroll; true when the newest row should now be scrolled into view (on, and
  // at least two entries).
  bool ToggleAutoScroll(DWORD entryCount);

  // The entry a row shows, by the sort order.
  DWORD EntryOfRow(DWORD row, DWORD entryCount) const;
  // The text of a row's column: the entry's date, time (with seconds), source or message.
  static CString CellText(const EventEntry& entry, int column);
  // The image of a level: 0 -> 2, 1 -> 1, 2 -> 0, 3 -> 3.
  static int ImageOfLevel(DWORD level);

  const EventViewSettings& Settings() const { return m_settings; }
  DWORD RefreshCounter() const { return m_refreshCounter; }

 private:
  EventViewSettings m_settings;
  DWORD m_refreshCounter = 0;
  DWORD m_entryCount = 0;
};

}  // namespace nx::tablogger
