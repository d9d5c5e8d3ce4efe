// CPropertyView: the top-right pane, a two-column list of the record selected in the DX
// server pane: its configured properties in the configuration view, its live status values
// in the monitor view (repainted on a timer). The rows are not stored: their texts are read
// from the record whenever the list draws them.
#pragma once

#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/numeric_edit.h"
#include "tools/dxclient/app/client_pane.h"
#include "tools/dxclient/app/small_dialogs.h"

namespace nx::dxclient {

class CClientApp;

class CPropertyView : public CListView, public CClientPane {
 public:
  static constexpr const WCHAR* kSection = u"Property View";
  static constexpr const WCHAR* kIntervalKey = u"Monitor Update Interval";
  static constexpr int kDefaultInterval = 1000;
  static constexpr int kDefaultColumnWidth = 200;
  static constexpr UINT_PTR kRepaintTimer = 1;
  static constexpr UINT kCmdMonitorInterval = 40021;
  static constexpr UINT kTextProperty = 5011;
  static constexpr UINT kTextValue = 5012;
  static constexpr UINT kTextStatus = 5018;

  explicit CPropertyView(CClientApp& app);

  CView& PaneView() override { return *this; }
  void OnPaneNotify(WPARAM code, LPARAM argument) override;

  int GetViewMode() const { return m_viewMode; }
  CTableObj* GetRecord() const { return m_record; }
  int GetMonitorInterval() const { return m_interval; }
  bool IsRepaintTimerRunning() const { return m_timerRunning; }
  // The rows the record has in the current view mode.
  int RowCount(CTableObj* record) const;
  // A cell of the shown record: column 0 the label, 1 the value; empty for anything else.
  CString CellText(int row, int column) const;
  // The monitor interval dialog (command 40021).
  void EditMonitorInterval();

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void ShowRecord(CTableObj* record);
  void SetFirstHeader(UINT textId);
  void StartTimer();
  void StopTimer();
  int ReadWidth(const WCHAR* key) const;

  CClientApp& m_app;
  int m_viewMode = 0;
  CTableObj* m_record = nullptr;
  int m_interval = kDefaultInterval;
  bool m_timerRunning = false;
};

// Dialog 216: the monitor view's repaint interval, 250 to 30000 ms.
class CMonitorIntervalDialog : public CClientDialog {
 public:
  static constexpr UINT kTemplate = 216;
  static constexpr UINT kInterval = 1038;
  static constexpr int kLeast = 250;
  static constexpr int kMost = 30000;
  static constexpr int kDigits = 5;

  CMonitorIntervalDialog(CClientApp& app, int interval, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  int GetInterval() const { return m_interval; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CNumericEdit m_edit{CNumericEdit::kUnsigned};
  int m_interval;
};

}  // namespace nx::dxclient
