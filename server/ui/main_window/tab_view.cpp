#include "server/ui/main_window/tab_view.h"

#include "platform/ui/tree_view_messages.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/ui/advanced_view.h"
#include "server/model/driver_host/server_strings.h"
#include "server/project/editing/project_editor.h"
#include "server/project/project.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/parent_frame.h"
#include "server/ui/main_window/tag_view.h"

namespace nx::ui::main_window {
namespace {

constexpr UINT kTextDeviceTab = 5140;
constexpr UINT kTextAdvancedTab = 5142;
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 2;
constexpr COLORREF kMaskColour = RGB(255, 0, 255);

}  // namespace

CTabView::CTabView(CProject& project, nx::project::editing::CProjectEditor& editor, CTagView& tagView, int editionCode)
    : CFormView(kTemplate),
      m_tagView(tagView),
      m_deviceView(std::make_unique<CDeviceView>(project, editor, editionCode)),
      m_advancedView(
          std::make_unique<nx::computed::views::CAdvancedView>(project.GetAdvancedTagRoot(), editor.AdvancedTags())) {
  m_deviceView->SetSelectionListener(
      [this](CTableObj* object) { OnTreeSelectionChanged(m_deviceView->GetTreeCtrl(), m_deviceBoldItem, object); });
  m_advancedView->SetSelectionListener(
      [this](CTableObj* object) { OnTreeSelectionChanged(m_advancedView->GetTreeCtrl(), m_advancedBoldItem, object); });
  HandleNotify(TCN_SELCHANGE, kTabControl, [this](NMHDR*, LRESULT* result) {
    OnTabChanged();
    *result = 0;
  });
}

CTabView::~CTabView() {
  if (m_hWnd != nullptr) DestroyWindow();
  m_tabs.m_hWnd = nullptr;
}

BOOL CTabView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CFormView::Create(className, text, style, rect, parent, id)) return FALSE;
  SetScrollSizes(MM_TEXT, CSize());  // the trees scroll themselves; the form never does
  m_tabs.m_hWnd = ::GetDlgItem(m_hWnd, static_cast<int>(kTabControl));
  if (m_tabs.m_hWnd == nullptr) return FALSE;
  m_images.Create(kImages, kImageWidth, kImageGrowth, kMaskColour);
  m_tabs.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
  m_tabs.InsertItem(kDeviceTab, nx::model::host::ServerText(kTextDeviceTab), kDeviceTab);
  if (!m_deviceView->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(), this, kDeviceViewId)) return FALSE;
  m_tabs.InsertItem(kAdvancedTab, nx::model::host::ServerText(kTextAdvancedTab), kAdvancedTab);
  if (!m_advancedView->Create(nullptr, u"", WS_CHILD, CRect(), this, kAdvancedViewId)) return FALSE;
  m_advancedView->SetFrame(ParentFrameOf(*this));
  m_tabs.SetCurSel(kDeviceTab);
  Layout();
  return TRUE;
}

// The tab strip at the bottom at its own height; the trees above it with a one-pixel margin.
void CTabView::Layout() {
  if (m_tabs.m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CRect strip;
  m_tabs.GetClientRect(&strip);
  const int height = strip.Height();
  m_tabs.MoveWindow(client.left + 1, client.bottom - height, client.Width() - 2, height);
  for (CWnd* tree : {static_cast<CWnd*>(m_deviceView.get()), static_cast<CWnd*>(m_advancedView.get())}) {
    if (tree->m_hWnd == nullptr) continue;
    tree->MoveWindow(client.left + 1, client.top + 1, client.Width() - 2, client.bottom - height - client.top - 2);
  }
}

CTableObj* CTabView::GetSelectedObject() const {
  if (IsAdvancedTabActive()) return m_advancedView->GetSelectedGroup();
  return IsDeviceTabActive() ? m_deviceView->GetSelectedItemData() : nullptr;
}

void CTabView::OnTreeSelectionChanged(CTreeCtrl& tree, HTREEITEM& boldItem, CTableObj* object) {
  if (boldItem != nullptr) tree.SetItemState(boldItem, 0, TVIS_BOLD);
  boldItem = nullptr;
  HTREEITEM selected = tree.GetSelectedItem();
  if (selected != nullptr && object == nullptr) return;  // a placeholder
  if (selected != nullptr) {
    tree.SetItemState(selected, TVIS_BOLD, TVIS_BOLD);
    boldItem = selected;
  }
  ListContents(object);
}

void CTabView::SetTagViewMode(bool advanced) {
  if (m_tagView.m_hWnd != nullptr) m_tagView.SetAdvancedMode(advanced);
}

void CTabView::ListContents(CTableObj* object) {
  // While the frame is destroyed the trees let go of their selection after the tag view has gone.
  if (m_tagView.m_hWnd != nullptr) m_tagView.ShowContents(object);
}

void CTabView::OnTabChanged() {
  switch (m_tabs.GetCurSel()) {
    case kAdvancedTab:
      m_deviceView->ShowWindow(SW_HIDE);
      m_advancedView->ShowWindow(SW_SHOW);
      SetTagViewMode(true);
      ListContents(m_advancedView->GetSelectedGroup());
      break;
    case kDeviceTab:
      m_advancedView->ShowWindow(SW_HIDE);
      m_deviceView->ShowWindow(SW_SHOW);
      SetTagViewMode(false);
      ListContents(m_deviceView->GetSelectedItemData());
      break;
    default:
      break;
  }
}

LRESULT CTabView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CFormView::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) Layout();
  return result;
}

}  // namespace nx::ui::main_window
