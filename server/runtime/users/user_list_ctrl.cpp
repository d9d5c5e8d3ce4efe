/*
 * Supplies the record list base class with the users' texts, icons, column titles and widths
 * through its overrides. Shown text and sort order both come from ColumnText, so a new column
 * needs its case there, a title and a place before kColumnCount.
 */
#include "server/runtime/users/user_list_ctrl.h"

#include <string_view>

#include "platform/ui/gdi.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_dialog_ids.h"

namespace nx::users {
namespace {

enum Column { kNameColumn, kDescriptionColumn, kColumnCount };

constexpr int kIconWidth = 16;
constexpr int kIconCount = 2;
constexpr COLORREF kIconTransparent = RGB(255, 0, 255);

// An unknown column gives an empty text, which also makes any two users compare equal.
std::u16string_view ColumnText(int column, CTableObj* record) {
  auto* user = static_cast<CUser*>(record);
  switch (column) {
    case kNameColumn:
      return user->GetName();
    case kDescriptionColumn:
      return static_cast<const WCHAR*>(user->GetDescription());
    default:
      return {};
  }
}

}  // namespace

void CUserListCtrl::GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) {
  CopyItemText(ColumnText(column, record), buffer, length);
}

// The index picks a picture of the kUserIcons strip: 0 for a deletable user, 1 for a fixed one.
int CUserListCtrl::GetItemImage(CTableObj* record) { return static_cast<CUser*>(record)->IsDeletable() ? 0 : 1; }

void CUserListCtrl::GetColumnTitle(int column, CString& title) {
  constexpr UINT kTitles[kColumnCount] = {kTextUserNameTitle, kTextDescriptionTitle};
  title = column >= 0 && column < kColumnCount ? nx::model::host::ServerText(kTitles[column]) : CString();
}

int CUserListCtrl::GetColumnCount() { return kColumnCount; }

void CUserListCtrl::GetProfileSection(CString& section) { section = u"User List"; }

int CUserListCtrl::CompareItems(CTableObj* first, CTableObj* second) {
  // Compares character codes, so "Zoe" (Z is 0x5A) sorts before "adam" (a is 0x61).
  return ColumnText(GetSortColumn(), first).compare(ColumnText(GetSortColumn(), second));
}

void CUserListCtrl::OnAttached() {
  m_usesImages = 1;
  m_imageList.Create(kUserIcons, kIconWidth, kIconCount, kIconTransparent);
  SetImageList(&m_imageList, LVSIL_SMALL);
}

int CUserListCtrl::GetDefaultColumnWidth(int column) {
  CRect client;
  GetClientRect(&client);
  // A client width of 400 gives 100 and 300. Division rounds down, so the two columns never exceed
  // the width.
  return column == kNameColumn ? client.Width() / 4 : client.Width() * 3 / 4;
}

}  // namespace nx::users
