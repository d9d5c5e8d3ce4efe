/*
 * Lays out a grid of child windows from two lists of tracks, one for columns and one for rows.
 * CreateStatic must come first, since it sizes those lists and the other calls refuse indexes
 * beyond them. Changes to a track's ideal size lead to RecalcLayout, which has Share divide the
 * room and then moves the panes. Panes are looked up by child ID, so no pointers to them are kept.
 */
#include "platform/ui/frame/splitter_wnd.h"

#include <algorithm>

#include "platform/ui/mouse.h"

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
  // Pane IDs are row * 16 + column above the first one, so with a 17th column the cells (0, 16)
  // and (1, 0) would share an ID.
  if (rows < 1 || columns < 1 || rows > 16 || columns > 16) return FALSE;
  m_rows.assign(static_cast<std::size_t>(rows), Track{});
  m_columns.assign(static_cast<std::size_t>(columns), Track{});
  CRect room;
  if (parent) parent->GetClientRect(&room);
  return CWnd::Create(u"SplitterWnd", nullptr, style | WS_CHILD, room, parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int column, CWnd* pane, SIZE size) {
  if (!pane || row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return FALSE;
  if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(CPoint(0, 0), size), this,
                    static_cast<UINT>(IdFromRowCol(row, column)))) {
    return FALSE;
  }
  // The ideal size only grows here: panes 150 and then 80 wide in one column leave it at 150.
  m_columns[static_cast<std::size_t>(column)].ideal =
      std::max(m_columns[static_cast<std::size_t>(column)].ideal, static_cast<int>(size.cx));
  m_rows[static_cast<std::size_t>(row)].ideal =
      std::max(m_rows[static_cast<std::size_t>(row)].ideal, static_cast<int>(size.cy));
  RecalcLayout();
  return TRUE;
}

void CSplitterWnd::SetTrack(std::vector<Track>& tracks, int index, int ideal, int least) {
  if (index < 0 || index >= static_cast<int>(tracks.size())) return;
  // The current size is 0 until the next layout, which does nothing while there is no window.
  tracks[static_cast<std::size_t>(index)] = {std::max(ideal, 0), std::max(least, 0), 0};
  RecalcLayout();
}

void CSplitterWnd::GetTrack(const std::vector<Track>& tracks, int index, int& current, int& least) {
  const bool valid = index >= 0 && index < static_cast<int>(tracks.size());
  const Track track = valid ? tracks[static_cast<std::size_t>(index)] : Track{};
  current = track.current;
  least = track.least;
}

// Gives each track but the last its ideal size, raised to its least and cut to what is left; the
// last takes the rest, whatever its own sizes. With a room of 412, two bars leave 400: ideals of
// 100 and 50, the second with a least of 80, give 100, 80 and 220. In too small a room the later
// tracks shrink to 0, never below.
void CSplitterWnd::Share(std::vector<Track>& tracks, int room) {
  int left = room - kBarSize * static_cast<int>(tracks.size() - 1);
  for (std::size_t index = 0; index < tracks.size(); ++index) {
    Track& track = tracks[index];
    const bool last = index + 1 == tracks.size();
    track.current = std::max(0, last ? left : std::min(std::max(track.ideal, track.least), left));
    left -= track.current;
  }
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  Share(m_columns, client.Width());
  Share(m_rows, client.Height());
  int top = 0;
  for (int row = 0; row < GetRowCount(); ++row) {
    int left = 0;
    const int height = m_rows[static_cast<std::size_t>(row)].current;
    for (int column = 0; column < GetColumnCount(); ++column) {
      const int width = m_columns[static_cast<std::size_t>(column)].current;
      // A cell without a pane still takes up its room.
      if (CWnd* pane = GetPane(row, column)) pane->MoveWindow(left, top, width, height);
      left += width + kBarSize;
    }
    top += height + kBarSize;
  }
}

// Walks the bars' strips: after a first column of 100, x from 100 to 105 hits bar 0. Columns are
// tried first, so where two bars cross the column's bar wins. On a miss `drag` is left unchanged.
bool CSplitterWnd::HitBar(POINT point, Drag& drag) const {
  int edge = 0;
  for (int column = 0; column + 1 < GetColumnCount(); ++column) {
    edge += m_columns[static_cast<std::size_t>(column)].current;
    if (point.x >= edge && point.x < edge + kBarSize) {
      drag = {true, column};
      return true;
    }
    edge += kBarSize;
  }
  edge = 0;
  for (int row = 0; row + 1 < GetRowCount(); ++row) {
    edge += m_rows[static_cast<std::size_t>(row)].current;
    if (point.y >= edge && point.y < edge + kBarSize) {
      drag = {false, row};
      return true;
    }
    edge += kBarSize;
  }
  return false;
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_SIZE:
      RecalcLayout();
      break;
    case WM_LBUTTONDOWN:
      if (HitBar(point, m_drag)) {
        m_dragging = true;
        // With the capture, the release arrives here even when the mouse is over a pane or outside
        // the splitter.
        SetCapture(m_hWnd);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (m_dragging) {
        m_dragging = false;
        ReleaseCapture();
        // The track before the bar ends where the bar was let go.
        std::vector<Track>& tracks = m_drag.vertical ? m_columns : m_rows;
        int start = 0;
        for (int index = 0; index < m_drag.index; ++index)
          start += tracks[static_cast<std::size_t>(index)].current + kBarSize;
        // Only the ideal size is set; Share still applies the least size and the room. With
        // columns of 100 and 80, bar 1 let go at x = 200 starts from 106 and gives 94. A release
        // before the track's start gives 0.
        tracks[static_cast<std::size_t>(m_drag.index)].ideal =
            std::max(0, (m_drag.vertical ? point.x : point.y) - start);
        RecalcLayout();
        return 0;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
