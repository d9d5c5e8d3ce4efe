// CSplitterWnd: a fixed grid of panes (a static splitter) inside a frame, side by side and
// one above the other, with bars between them that the user drags to share the room. Each
// column and row has an ideal size and a least one; the last column and row take what the
// others leave. A pane is a child window with the ID IdFromRowCol gives.
#pragma once

#include <vector>

#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/window.h"

class CSplitterWnd : public CWnd {
 public:
  // The width of the bar between two panes.
  static constexpr int kBarSize = 6;

  BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  // Makes `pane`'s window in the cell, `size` wide and high at first.
  BOOL CreateView(int row, int column, CWnd* pane, SIZE size);

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int IdFromRowCol(int row, int column) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + column; }
  CWnd* GetPane(int row, int column) const { return GetDlgItem(IdFromRowCol(row, column)); }

  void SetColumnInfo(int column, int ideal, int least) { SetTrack(m_columns, column, ideal, least); }
  void GetColumnInfo(int column, int& current, int& least) const { GetTrack(m_columns, column, current, least); }
  void SetRowInfo(int row, int ideal, int least) { SetTrack(m_rows, row, ideal, least); }
  void GetRowInfo(int row, int& current, int& least) const { GetTrack(m_rows, row, current, least); }

  // Places the panes for the splitter's size and the columns' and rows' sizes.
  virtual void RecalcLayout();

 protected:
  // Follows its size; a press on a bar starts a drag (with the capture) that the release
  // ends, moving the bar there.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Track {
    int ideal = 0;
    int least = 0;
    int current = 0;
  };
  struct Drag {
    bool vertical;  // a bar between columns
    int index;      // of the column or row before the bar
  };

  void SetTrack(std::vector<Track>& tracks, int index, int ideal, int least);
  static void GetTrack(const std::vector<Track>& tracks, int index, int& current, int& least);
  static void Share(std::vector<Track>& tracks, int room);
  // The bar at a point of the client area, if any.
  bool HitBar(POINT point, Drag& drag) const;

  std::vector<Track> m_rows;
  std::vector<Track> m_columns;
  bool m_dragging = false;
  Drag m_drag{};
};
