/*
 * Decides what the event view should refresh and which entry belongs to a row, without touching
 * the list control. Changed ticks and header clicks raise m_refreshCounter, and OnTimer sets it
 * back to zero when it answers with a refresh. Sorting reorders nothing in the store: EntryOfRow
 * merely mirrors the row number when the newest entries come first, whichever column is the sort
 * column.
 */
#include "plugins/tablogger/ui/event_view_state.h"

#include <string>

#include "platform/text/utf.h"
#include "platform/ui/app_profile.h"

namespace nx::tablogger {
namespace {

constexpr const char16_t* kSortColumn = u"Data Logger Sort Column";
constexpr const char16_t* kSortOrder = u"Data Logger Sort Order";
constexpr const char16_t* kAutoScroll = u"Data Logger Auto Scroll";

std::u16string ColumnEntry(int column) { return text::Utf8ToUtf16(std::to_string(column)); }

}  // namespace

EventViewSettings EventViewSettings::Load() {
  EventViewSettings settings;
  for (int column = 0; column < kEventViewColumns; ++column) {
    const int defaultWidth = settings.widths[column];
    const int width = nx::ui::GetAppProfileInt(kEventViewSection, ColumnEntry(column), defaultWidth);
    // Only negative widths are replaced; a column saved with width 0 stays at 0.
    settings.widths[column] = width < 0 ? defaultWidth : width;
  }
  const int sortColumn = nx::ui::GetAppProfileInt(kEventViewSection, kSortColumn, 0);
  settings.sortColumn = sortColumn > 1 || sortColumn < 0 ? 0 : sortColumn;
  const int order = nx::ui::GetAppProfileInt(kEventViewSection, kSortOrder, 1);
  settings.oldestFirst = order != 0;
  settings.autoScroll = nx::ui::GetAppProfileInt(kEventViewSection, kAutoScroll, 1) > 0;
  return settings;
}

void EventViewSettings::Save() const {
  for (int column = 0; column < kEventViewColumns; ++column)
    nx::ui::WriteAppProfileInt(kEventViewSection, ColumnEntry(column), widths[column]);
  nx::ui::WriteAppProfileInt(kEventViewSection, kSortColumn, sortColumn);
  nx::ui::WriteAppProfileInt(kEventViewSection, kSortOrder, oldestFirst ? 1 : 0);
  nx::ui::WriteAppProfileInt(kEventViewSection, kAutoScroll, autoScroll ? 1 : 0);
}

EventViewRefresh CEventViewState::OnTimer(CEventStore& store) {
  EventViewRefresh refresh;
  const bool changed = store.TestAndClearChanged();
  if (changed) {
    ++m_refreshCounter;
    // Changed ticks one to nine only count; the tenth goes on to refresh.
    if (m_refreshCounter < kBurstTicks) return refresh;
  } else if (m_refreshCounter == 0) {
    // Quiet with nothing pending. A quiet tick that finds the counter at 3, say, passes this test
    // and refreshes at once.
    return refresh;
  }
  m_refreshCounter = 0;
  m_entryCount = store.GetEventCount();
  refresh.setCount = true;
  refresh.count = m_entryCount;
  // With fewer than two entries there is nothing to scroll to, and the rule for redrawing below
  // applies instead.
  if (m_settings.autoScroll && m_entryCount >= 2) {
    refresh.scrollToNewest = true;
    refresh.redrawAll = true;
    return refresh;
  }
  // Through a burst, rows shown oldest first stay where they are: only the count grows.
  refresh.redrawAll = !(m_entryCount > 0 && m_settings.oldestFirst && changed);
  return refresh;
}

bool CEventViewState::OnHeaderClick(int column) {
  if (column != 0 && column != 1) return false;
  if (column == m_settings.sortColumn) {
    m_settings.oldestFirst = !m_settings.oldestFirst;
  } else {
    m_settings.sortColumn = column;
  }
  // Makes the click count as a pending change, so a quiet next tick refreshes even though the
  // store is unchanged. During a burst it is one more step towards kBurstTicks.
  ++m_refreshCounter;
  return true;
}

bool CEventViewState::ToggleAutoScroll(DWORD entryCount) {
  m_settings.autoScroll = !m_settings.autoScroll;
  return m_settings.autoScroll && entryCount >= 2;
}

DWORD CEventViewState::EntryOfRow(DWORD row, DWORD entryCount) const {
  // A row at or past the count is returned as it is, which keeps the unsigned subtraction from
  // wrapping. With 5 entries shown newest first, row 0 gives entry 4 and row 4 gives entry 0.
  if (m_settings.oldestFirst || row >= entryCount) return row;
  return entryCount - 1 - row;
}

CString CEventViewState::CellText(const EventEntry& entry, int column) {
  switch (column) {
    case 0:
      return EventDateText(entry.time);
    case 1:
      return EventTimeText(entry.time);
    case 2:
      return entry.source;
    case 3:
      return entry.text;
    default:
      return CString();
  }
}

int CEventViewState::ImageOfLevel(DWORD level) {
  static constexpr int kImages[] = {2, 1, 0, 3};
  // Levels of 4 and above share image 0 with level 2.
  return level < 4 ? kImages[level] : 0;
}

}  // namespace nx::tablogger
