// COpcDiagnosticsDetailView: the lines of the event selected in the event view, as a virtual
// list of one column. A 250 ms timer follows the selection: the row count is the selected
// event's line count, 0 when nothing is selected.
#pragma once

#include <string>

#include "platform/ui/frame/ctrl_views.h"
#include "server/opc/diagnostics/opc_diagnostics.h"

namespace nx::opcdiagui {

class COpcDiagnosticsEventView;

class COpcDiagnosticsDetailView : public CListView {
 public:
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 250;

  explicit COpcDiagnosticsDetailView(opc::COpcDiagnostics& capture) : m_capture(capture) {}

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  void SetEventView(const COpcDiagnosticsEventView* events) { m_events = events; }

  // Shows the lines of the event selected now.
  void Refresh();
  // The selected line, -1 when none; selecting -1 clears the selection.
  int GetSelectedLine() const;
  void SelectLine(int line);
  // The event whose lines are shown, -1 when none.
  int ShownEvent() const { return m_event; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;

 private:
  opc::COpcDiagnostics& m_capture;
  const COpcDiagnosticsEventView* m_events = nullptr;
  int m_event = -1;
  std::u16string m_text;
};

}  // namespace nx::opcdiagui
