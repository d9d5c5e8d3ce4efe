// The pane of the selected item's properties: each property the server gives for it, with
// its value as text, read when the item was chosen.
#pragma once

#include <vector>

#include "tools/opctarvel/app/virtual_list_view.h"
#include "tools/opctarvel/core/server_connection.h"

namespace nx::opctarvel {

class CPropertyListView : public CVirtualListView {
 public:
  void ShowProperties(std::vector<ItemProperty> properties);
  CString CellText(int row, int column) const override;

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

 private:
  std::vector<ItemProperty> m_properties;
};

// The client's event pane: one line a message, the newest last and kept in view.
class CEventListView : public CVirtualListView {
 public:
  // Messages kept before the oldest go.
  static constexpr std::size_t kMostEvents = 5000;

  void AddEvent(const CString& text);
  const std::vector<CString>& Events() const { return m_events; }
  CString CellText(int row, int column) const override;

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

 private:
  std::vector<CString> m_events;
};

}  // namespace nx::opctarvel
