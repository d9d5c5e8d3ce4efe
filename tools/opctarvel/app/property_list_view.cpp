/*
 * Two text panes whose rows live in vectors that the views own. A change goes into the vector
 * first; then the list gets the new row count and is repainted, and it asks CellText for the cells
 * it draws. The count must not run ahead of the vector, and CellText answers an empty string
 * outside the rows and columns.
 */
#include "tools/opctarvel/app/property_list_view.h"

#include "common/contract/tarvelres_ids.h"
#include "platform/text/utf.h"

namespace nx::opctarvel {
namespace {

using namespace nx::tarvelres;

constexpr CVirtualListView::Column kPropertyColumns[] = {{kTextProperty, 260}, {kTextPropertyValue, 300}};
constexpr CVirtualListView::Column kEventColumns[] = {{kTextEvent, 900}};

}  // namespace

BOOL CPropertyListView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateList(className, text, style, rect, parent, id, kPropertyColumns);
}

void CPropertyListView::ShowProperties(std::vector<ItemProperty> properties) {
  m_properties = std::move(properties);
  GetListCtrl().SetItemCount(static_cast<int>(m_properties.size()));
  Invalidate();
}

CString CPropertyListView::CellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_properties.size())) return CString();
  const ItemProperty& property = m_properties[static_cast<std::size_t>(row)];
  // The number and the description share a column: id 2 with "Value" reads "2 Value".
  if (column == 0)
    return CString((text::Utf8ToUtf16(std::to_string(property.id)) + u" " + property.description).c_str());
  return column == 1 ? CString(property.value.c_str()) : CString();
}

BOOL CEventListView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateList(className, text, style, rect, parent, id, kEventColumns);
}

void CEventListView::AddEvent(const CString& text) {
  // One goes before one comes, so the size stays at 5000 and what was row 1 becomes row 0.
  if (m_events.size() >= kMostEvents) m_events.erase(m_events.begin());
  m_events.push_back(text);
  // Without a window the message is only stored; the next one added once the window exists sets
  // the count for all of them.
  if (m_hWnd == nullptr) return;
  CListCtrl& list = GetListCtrl();
  list.SetItemCount(static_cast<int>(m_events.size()));
  list.EnsureVisible(static_cast<int>(m_events.size()) - 1, FALSE);
  Invalidate();
}

CString CEventListView::CellText(int row, int column) const {
  if (column != 0 || row < 0 || row >= static_cast<int>(m_events.size())) return CString();
  return m_events[static_cast<std::size_t>(row)];
}

}  // namespace nx::opctarvel
