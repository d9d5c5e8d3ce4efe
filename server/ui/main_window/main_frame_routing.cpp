// The messages of the project and of the panes to the main window: each object message goes
// to the view that shows the object's type, and every object (shown or not) to the open undo
// record; a right click opens the context menu of the active pane.
#include <algorithm>

#include "common/contract/tag_database_container.h"
#include "common/tables/table_obj.h"
#include "platform/ui/frame/view.h"
#include "platform/ui/menu.h"
#include "server/computed/ui/advanced_view.h"
#include "server/project/editing/project_editor.h"
#include "server/runtime/event_log/event_view.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tab_view.h"
#include "server/ui/main_window/tag_view.h"

namespace nx::ui::main_window {

CWnd* CAppMainFrame::ViewOfType(short type) const {
  switch (type) {
    case kTypeChannel:
    case kTypeDevice:
    case kTypeTagGroup:
      return GetTreeView();
    case kTypeAdvancedGroup:
      return m_tabView ? &m_tabView->GetAdvancedView() : nullptr;
    case kTypeTag:
    case kTypeAdvancedTag:
      return GetTagView();
    default:
      return nullptr;
  }
}

LRESULT CAppMainFrame::RouteObjectMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<CTableObj*>(lParam);
  if (object == nullptr) return 0;
  if (CWnd* view = ViewOfType(object->GetType()); view != nullptr && view->m_hWnd != nullptr) {
    view->SendMessage(message, wParam, lParam);
  }
  m_editor.RecordUndoObject(object);
  return 0;
}

void CAppMainFrame::SelectObject(CTableObj* object) {
  if (object == nullptr) return;
  if (CWnd* view = ViewOfType(object->GetType()); view != nullptr && view->m_hWnd != nullptr) {
    view->SendMessage(kSelectObjectMessage, 0, reinterpret_cast<LPARAM>(object));
  }
}

void CAppMainFrame::ActivateNextPane(LPARAM sender) {
  auto* from = reinterpret_cast<CWnd*>(sender);
  CView* next = nullptr;
  if (from == GetTreeView()) {
    next = GetTagView();
  } else if (from == GetTagView()) {
    next = m_eventView.get();
  } else if (from == m_eventView.get()) {
    next = GetTreeView();
  }
  if (next == nullptr) return;
  SetActiveView(next);
  next->SetFocus();
}

// The driver's thread waits for the answer: nonzero once the tags are in the project.
LRESULT CAppMainFrame::AddGeneratedTags(LPARAM container) {
  if (container == 0) return 0;
  SetActiveView(GetTreeView());
  m_editor.AddGeneratedTags(*reinterpret_cast<const CTagDatabaseContainer*>(container));
  Invalidate();
  // Selecting the same object again shows the new tags in the tag view.
  if (CTableObj* selected = GetDeviceView()->GetSelectedItemData()) {
    GetDeviceView()->SelectObject(nullptr);
    GetDeviceView()->SelectObject(selected);
  }
  return 1;
}

bool CAppMainFrame::OnContextMenu(HWND window, POINT point) {
  CView* active = GetActiveView();
  if (active == nullptr) return false;
  for (int position = m_contextMenu.GetMenuItemCount() - 1; position >= 0; --position) {
    m_contextMenu.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
  }
  const HWND panes[] = {m_outer.m_hWnd,
                        m_inner.m_hWnd,
                        m_tabView->m_hWnd,
                        GetDeviceView()->m_hWnd,
                        m_tagView->m_hWnd,
                        m_eventView->m_hWnd,
                        m_tabView->GetAdvancedView().m_hWnd};
  if (std::find(std::begin(panes), std::end(panes), window) == std::end(panes)) return false;
  HMENU mainMenu = ::GetMenu(m_hWnd);
  if (point.x == -1 && point.y == -1) {
    // Asked for from the keyboard (Shift+F10, the menu key): the tree's menu opens at its
    // selected item, any other at the pane's top left corner.
    CRect pane;
    active->GetWindowRect(&pane);
    point = pane.TopLeft();
    if (active == GetDeviceView()) GetDeviceView()->SelectedItemPoint(point);
  }
  if (active == GetDeviceView()) {
    GetDeviceView()->BuildContextMenu(m_contextMenu, mainMenu, point);
  } else if (active == &m_tabView->GetAdvancedView()) {
    m_tabView->GetAdvancedView().OnContextMenu(m_contextMenu, CMenu::FromHandle(mainMenu), point);
  } else if (active == m_tagView.get()) {
    m_tagView->BuildContextMenu(m_contextMenu, mainMenu);
  } else if (auto* events = dynamic_cast<nx::eventlog::CEventView*>(active)) {
    events->UpdateViewMenu(m_contextMenu, *CMenu::FromHandle(mainMenu));
  }
  if (m_contextMenu.GetMenuItemCount() == 0) return false;
  m_contextMenu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
  return true;
}

void CAppMainFrame::SetBulkUpdate(bool on) {
  for (CView* view : {GetTreeView(), GetTagView()}) {
    if (view->m_hWnd != nullptr) view->SendMessage(kBulkUpdateMessage, on ? 1 : 0, 0);
  }
}

}  // namespace nx::ui::main_window
