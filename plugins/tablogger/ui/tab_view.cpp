/*
 * Shows a log group's settings on three pages behind a tab control, with one page visible at a
 * time. SetLogGroup drives the life of the pages: the first group creates them, a later group is
 * handed to the existing ones, and null removes them. Page switches go through SetActivePage,
 * which can refuse when the current page rejects its input. Page and tab share one index, so
 * m_pages, the tab control and kTitles must keep the same order.
 */
#include "plugins/tablogger/ui/tab_view.h"

#include "platform/resources/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/ui/general_tab_page.h"
#include "plugins/tablogger/ui/item_tab_page.h"
#include "plugins/tablogger/ui/main_wnd.h"
#include "plugins/tablogger/ui/plug_in_resources.h"
#include "plugins/tablogger/ui/trigger_tab_page.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTitleGeneral = 52012;
constexpr UINT kTitleDataMap = 52018;
constexpr UINT kTitleTriggers = 52019;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTitleDataMap, u"Data Map"},
    {kTitleTriggers, u"Triggers"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

LazyPlugInText kTitles[CTabView::kPageCount] = {LazyPlugInText(kTitleGeneral), LazyPlugInText(kTitleDataMap),
                                                LazyPlugInText(kTitleTriggers)};

}  // namespace

CTabView::CTabView(CMainWnd& window) : m_window(window) {
  // A page that rejects its input takes its tab back.
  HandleNotify(TCN_SELCHANGE, kTabs, [this](NMHDR*, LRESULT*) {
    // The tab control has already moved its selection when this notification arrives, so a refusal
    // has to move it back. Setting the selection by code sends no such notification, so this does
    // not recurse.
    const int chosen = m_tabs.GetCurSel();
    if (!SetActivePage(chosen)) m_tabs.SetCurSel(m_active);
  });
}

CTabView::~CTabView() = default;

CTabPage* CTabView::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

bool CTabView::ValidateActivePage() {
  CTabPage* page = GetActivePage();
  return GetPageCount() < 2 || page == nullptr || page->UpdateData(TRUE) != FALSE;
}

bool CTabView::SetActivePage(int index) {
  CTabPage* next = GetPage(index);
  if (next == nullptr) return false;
  if (CTabPage* current = GetActivePage()) {
    // With validation on, the current page's controls are read and may refuse the switch. With it
    // off, they are reloaded from the page's data instead, which drops unsaved input.
    if (current != next && current->UpdateData(m_validateOnSwitch ? TRUE : FALSE) == FALSE) return false;
    if (current != next) current->ShowWindow(SW_HIDE);
  }
  // Set before LayOut, which sizes just the active page.
  m_active = index;
  if (m_tabs.m_hWnd != nullptr && m_tabs.GetCurSel() != index) m_tabs.SetCurSel(index);
  LayOut();
  next->ShowWindow(SW_SHOW);
  next->UpdateData(FALSE);
  return true;
}

void CTabView::CreatePages() {
  if (m_hWnd == nullptr) return;
  if (m_tabs.m_hWnd == nullptr) {
    CRect client;
    GetClientRect(&client);
    // The pages are siblings of the tab control, not its children; WS_CLIPSIBLINGS keeps it from
    // painting over them.
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client, this, kTabs)) return;
  }
  std::unique_ptr<CTabPage> pages[kPageCount] = {
      WithPlugInResources([&] { return std::make_unique<CGeneralTabPage>(m_window.Applet()); }),
      WithPlugInResources([&] { return std::make_unique<CItemTabPage>(m_window.Applet()); }),
      WithPlugInResources([] { return std::make_unique<CTriggerTabPage>(); })};
  for (int index = 0; index < kPageCount; ++index) {
    std::unique_ptr<CTabPage>& page = pages[index];
    // Pages start hidden and with an empty rectangle; SetActivePage sizes and shows one when its
    // turn comes. If the second fails here, RemovePages also takes down the first, so the view has
    // either all its pages or none.
    if (!page->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST + static_cast<UINT>(index))) {
      RemovePages();
      return;
    }
    m_tabs.InsertItem(index, kTitles[index].Get());
    m_pages.push_back(std::move(page));
  }
}

void CTabView::RemovePages() {
  while (!m_pages.empty()) {
    m_pages.front()->DestroyWindow();
    m_pages.erase(m_pages.begin());
    if (m_tabs.m_hWnd != nullptr) m_tabs.DeleteItem(0);
  }
  // GetPage answers -1 with null, so the next SetActivePage finds no page to validate or hide.
  m_active = -1;
}

void CTabView::SetLogGroup(CLogGroupObj* group, bool validate) {
  // The caller's choice holds for this call alone; the last line turns validation on again for
  // switches by the user.
  m_validateOnSwitch = validate;
  m_group = group;
  if (m_hWnd != nullptr) SetRedraw(FALSE);
  if (group == nullptr) {
    RemovePages();
  } else if (m_pages.empty()) {
    CreatePages();
    // A new page takes the group before its controls are first loaded, so that loading them
    // marks nothing modified.
    for (std::unique_ptr<CTabPage>& page : m_pages) {
      page->SetLogGroup(group);
      page->OnInitialUpdate();
    }
    if (!m_pages.empty()) SetActivePage(0);
  } else {
    for (std::unique_ptr<CTabPage>& page : m_pages) page->SetLogGroup(group);
  }
  if (m_hWnd != nullptr) {
    SetRedraw(TRUE);
    // Turning redraw back on does not repaint what changed meanwhile, so the view is invalidated
    // as well.
    Invalidate();
  }
  m_validateOnSwitch = true;
}

void CTabView::LayOut() {
  if (m_tabs.m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  m_tabs.MoveWindow(client.left, client.top, client.Width(), client.Height());
  CRect area = client;
  // Shrinks the rectangle from the whole control to the area below the tabs, where the page goes.
  m_tabs.AdjustRect(FALSE, &area);
  if (CTabPage* page = GetActivePage()) page->MoveWindow(area.left, area.top, area.Width(), area.Height());
}

void CTabView::Advance() {
  // With three pages this steps from 0 to 1 to 2. From page 2, or with no pages, the message goes
  // on to the main window. A page that rejects its input keeps its place, and nothing is posted.
  if (GetPageCount() > 0 && m_active + 1 < GetPageCount()) {
    SetActivePage(m_active + 1);
    return;
  }
  m_window.PostMessage(CMainWnd::kFocusTreeMessage, 0, reinterpret_cast<LPARAM>(this));
}

LRESULT CTabView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CMainWnd::kFocusTreeMessage) {
    Advance();
    return 0;
  }
  if (message == WM_SIZE) {
    const LRESULT result = CView::WindowProc(message, wParam, lParam);
    LayOut();
    return result;
  }
  return CView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger
