// COpcDiagnosticsEventView: the captured OPC calls, one row each (date, time, label), as a
// virtual list whose texts come from the capture. A 250 ms timer follows the capture's
// change counter: the row count becomes the event count and, with auto scroll on and two
// events or more, the last row becomes the only selected one and is shown. It also runs the
// capture commands (start, stop, clear, find, find next) and offers them on a right click.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/ui/frame/ctrl_views.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/ui/opc_diagnostics/event_search.h"

namespace nx::opcdiagui {

class COpcDiagnosticsDetailView;

class COpcDiagnosticsEventView : public CListView {
 public:
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 250;

  // `autoScroll` is read on every refresh (the frame's flag).
  COpcDiagnosticsEventView(opc::COpcDiagnostics& capture, const bool& autoScroll);

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  void SetDetailView(COpcDiagnosticsDetailView* details) { m_details = details; }

  // The selected event, -1 when none.
  int GetSelectedEvent() const;
  // Makes the event the only selected one and shows it.
  void SelectEvent(int index);
  // Takes a change of the capture now, as the timer does.
  void Refresh();

  // The search the user asked for; a match is selected, no match shows a message.
  void Find();
  void FindNext();
  bool HasEvents() const { return m_capture.GetEventCount() > 0; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void FillItem(LVITEMW& item);
  void ShowContextMenu(LPARAM where);
  void ShowResult(const FindResult& result);

  opc::COpcDiagnostics& m_capture;
  const bool& m_autoScroll;
  COpcDiagnosticsDetailView* m_details = nullptr;
  CEventSearch m_search;
  DWORD m_shownChanges = 0;
  DWORD m_shownCount = 0;
  std::u16string m_text;  // the text handed out for the last row asked for
};

}  // namespace nx::opcdiagui
