// The lower pane of the configuration window: a virtual report list over the applet's event
// store (it holds no rows; each shown row is read from the store when the list asks for it)
// with the date, time, source and text of each event and an image for its level. It follows
// the store on a 500 ms timer (event_view_state.h says when it refreshes), sorts by Date or
// Time, keeps the newest event in sight when auto-scroll is on, and copies the selected
// events to the clipboard as Unicode text.
#pragma once

#include <vector>

#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/image_list.h"
#include "plugins/tablogger/ui/event_view_state.h"

class CMenu;

namespace nx::tablogger {

class CEventView : public CListView {
 public:
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kImages = 1034;
  static constexpr UINT kCopyCommand = 57634;
  static constexpr UINT kResetCommand = 1055;
  static constexpr UINT kAutoScrollCommand = 1056;
  // Posted to the configuration window by Tab, with this view as lParam: the focus moves on.
  static constexpr UINT kNextPaneMessage = 0x7400;

  explicit CEventView(CEventStore& store);

  // Makes the list in `parent` with its columns, images and the profile's settings, and
  // starts the timer. `window`: where Tab is posted (the parent when null).
  BOOL CreateInParent(CWnd* parent, const RECT& rect, UINT id, CWnd* window = nullptr);

  // The store indexes of the selected rows, in row order.
  std::vector<DWORD> GetSelectedIndices() const;
  void ToggleAutoScroll();
  // The selected events as Unicode text on the clipboard; nothing without a selection.
  void OnEditCopy();
  // Appends Autoscroll and Reset (their texts from `mainMenu`) when the store has events,
  // and Copy when rows are selected.
  void FillContextMenu(CMenu& popup, const CMenu& mainMenu);
  const CEventViewState& State() const { return m_state; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void ShowNewest();

  CEventStore& m_store;
  CEventViewState m_state;
  CImageList m_images;
  CWnd* m_window = nullptr;
  DWORD m_rowCount = 0;
};

}  // namespace nx::tablogger
