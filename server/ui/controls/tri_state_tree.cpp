#include "server/ui/controls/tri_state_tree.h"

#include "platform/ui/gdi.h"

namespace nx::controls {
namespace {

constexpr int kImageWidth = 16;
constexpr int kDarkSum = 300;
constexpr WCHAR kSpace = u' ';

bool IsCheckBox(int image) { return image == CTriStateTreeCtrl::kUnchecked || image == CTriStateTreeCtrl::kChecked; }
bool IsRadio(int image) { return image == CTriStateTreeCtrl::kRadioOff || image == CTriStateTreeCtrl::kRadioOn; }

int StateOf(int image) {
  if (image == CTriStateTreeCtrl::kUnchecked || image == CTriStateTreeCtrl::kRadioOff) return 0;
  if (image == CTriStateTreeCtrl::kChecked || image == CTriStateTreeCtrl::kRadioOn) return 1;
  return -1;
}

}  // namespace

HTREEITEM CTriStateTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, bool expanded, int image, int selectedImage,
                                        HTREEITEM insertAfter) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = insertAfter;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | (expanded ? TVIF_STATE : 0u);
  insert.item.pszText = const_cast<LPWSTR>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.cChildren = 1;
  insert.item.state = expanded ? TVIS_EXPANDED : 0u;
  insert.item.stateMask = expanded ? TVIS_EXPANDED : 0u;
  return CTreeCtrl::InsertItem(&insert);
}

HTREEITEM CTriStateTreeCtrl::InsertCheckItem(DWORD_PTR key, LPCWSTR text, HTREEITEM parent, bool checked,
                                             HTREEITEM insertAfter, bool readOnly) {
  if (key == 0 || m_itemsByKey.count(key) != 0) return nullptr;
  const int image = checked ? kChecked : kUnchecked;
  HTREEITEM item = CTreeCtrl::InsertItem(text, image, image, parent, insertAfter);
  if (!item) return nullptr;
  m_itemsByKey[key] = item;
  m_readOnly[item] = readOnly;
  return item;
}

int CTriStateTreeCtrl::GetCheck(HTREEITEM item) const { return item ? StateOf(GetImage(item)) : -1; }

HTREEITEM CTriStateTreeCtrl::FindItem(DWORD_PTR key) const {
  const auto found = m_itemsByKey.find(key);
  return found == m_itemsByKey.end() ? nullptr : found->second;
}

void CTriStateTreeCtrl::SetCheck(HTREEITEM item, int state) {
  const int image = item ? GetImage(item) : -1;
  const int oldState = StateOf(image);
  if (oldState == state) return;
  if (IsCheckBox(image)) {
    ChangeState(item, state == 1 ? kChecked : state == 0 ? kUnchecked : -1, oldState, state);
  } else if (IsRadio(image)) {
    if (state == 1) {
      for (const UINT direction : {TVGN_PREVIOUS, TVGN_NEXT}) {
        for (HTREEITEM sibling = GetNextItem(item, direction); sibling && IsRadio(GetImage(sibling));
             sibling = GetNextItem(sibling, direction)) {
          if (GetImage(sibling) == kRadioOn) ChangeState(sibling, kRadioOff, 1, 0);
        }
      }
    }
    ChangeState(item, state == 1 ? kRadioOn : kRadioOff, oldState, state);
  }
}

int CTriStateTreeCtrl::AddBitmap(UINT bitmapId, COLORREF mask, UINT darkBitmapId, COLORREF darkMask) {
  CBitmap light;
  if (!light.LoadBitmap(bitmapId)) return -1;
  const int index = m_lightImages.Add(&light, mask);
  CBitmap dark;
  if (darkBitmapId != 0 && dark.LoadBitmap(darkBitmapId)) {
    m_darkImages.Add(&dark, darkMask);
  } else {
    m_darkImages.Add(&light, mask);
  }
  return index;
}

LRESULT CTriStateTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (CTreeCtrl::WindowProc(message, wParam, lParam) == -1 || !SetUpImages()) return -1;
      return 0;
    case WM_SETTINGCHANGE:
      ChooseImages();
      break;
    case TVM_SETBKCOLOR: {
      const COLORREF previous = m_background;
      m_background = static_cast<COLORREF>(lParam);
      ChooseImages();
      return static_cast<LRESULT>(previous);
    }
    case TVM_GETBKCOLOR:
      return static_cast<LRESULT>(m_background);
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        Toggle(GetSelectedItem());
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == kSpace) return 0;
      break;
    default:
      break;
  }
  return CTreeCtrl::WindowProc(message, wParam, lParam);
}

BOOL CTriStateTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_CLICK && !(GetStyle() & TVS_EDITLABELS)) {
      // The click has selected the item under it.
      Toggle(GetSelectedItem());
    } else if (header->code == TVN_DELETEITEMW) {
      const HTREEITEM item = reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemOld.hItem;
      m_readOnly.erase(item);
      std::erase_if(m_itemsByKey, [item](const auto& entry) { return entry.second == item; });
    }
  }
  return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CTriStateTreeCtrl::PreSubclassWindow() {
  CTreeCtrl::PreSubclassWindow();
  SetUpImages();
}

bool CTriStateTreeCtrl::SetUpImages() {
  if (!m_lightImages.GetSafeHandle()) m_lightImages.Create(kLightBitmap, kImageWidth, 1, kMaskColour);
  if (!m_darkImages.GetSafeHandle()) m_darkImages.Create(kDarkBitmap, kImageWidth, 1, kMaskColour);
  if (!m_lightImages.GetSafeHandle() || !m_darkImages.GetSafeHandle()) return false;
  ChooseImages();
  return true;
}

void CTriStateTreeCtrl::ChooseImages() {
  const COLORREF colour = m_background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_background;
  m_dark = GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < kDarkSum;
  if (m_hWnd) SetImageList(m_dark ? &m_darkImages : &m_lightImages, TVSIL_NORMAL);
}

int CTriStateTreeCtrl::GetImage(HTREEITEM item) const {
  TVITEMW data{};
  data.mask = TVIF_HANDLE | TVIF_IMAGE;
  data.hItem = item;
  return GetItem(&data) ? data.iImage : -1;
}

void CTriStateTreeCtrl::SetImage(HTREEITEM item, int image) {
  TVITEMW data{};
  data.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  data.hItem = item;
  data.iImage = image;
  data.iSelectedImage = image;
  SetItem(&data);
}

void CTriStateTreeCtrl::ChangeState(HTREEITEM item, int image, int oldState, int newState) {
  SetImage(item, image);
  NMTRISTATECHANGE notice{};
  notice.hdr.hwndFrom = m_hWnd;
  notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  notice.hdr.code = TSN_CHECKCHANGED;
  notice.item = item;
  for (const auto& [key, keyed] : m_itemsByKey) {
    if (keyed == item) notice.key = key;
  }
  notice.oldState = oldState;
  notice.newState = newState;
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
  }
}

void CTriStateTreeCtrl::Toggle(HTREEITEM item) {
  if (!item) return;
  const int image = GetImage(item);
  if (!IsCheckBox(image) && !IsRadio(image)) return;
  const auto readOnly = m_readOnly.find(item);
  if (readOnly != m_readOnly.end() && readOnly->second) return;
  SetFocus();
  if (IsCheckBox(image)) {
    SetCheck(item, image == kChecked ? 0 : 1);
  } else if (image == kRadioOff) {
    SetCheck(item, 1);
  }
  SelectItem(item);
}

}  // namespace nx::controls
