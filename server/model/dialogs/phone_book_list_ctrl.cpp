/*
 * Supplies the phone book's columns, texts, order and icon to the general record list, which calls
 * these overrides. Cell text and sorting both go through ColumnText, so rows are ordered by
 * exactly the text they show.
 */
#include "server/model/dialogs/phone_book_list_ctrl.h"

#include <string_view>

#include "platform/ui/gdi.h"
#include "server/model/dialogs/dialog_texts.h"
#include "server/model/dialogs/phone_book_dialog_ids.h"
#include "server/model/modem/phone_book.h"

namespace {

// The values index the title table in GetColumnTitle, so both must keep the same order;
// kColumnCount stays last.
enum Column { kNameColumn, kNumberColumn, kDescriptionColumn, kColumnCount };

constexpr int kIconWidth = 16;
constexpr COLORREF kIconTransparent = RGB(255, 0, 255);

std::u16string_view ColumnText(int column, CTableObj* record) {
  auto* entry = static_cast<CPhoneBookEntry*>(record);
  switch (column) {
    case kNameColumn:
      return entry->GetName();
    case kNumberColumn:
      return entry->GetText();
    case kDescriptionColumn:
      return entry->GetDescription();
    default:
      return {};
  }
}

}  // namespace

void CPhoneBookListCtrl::GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) {
  CopyItemText(ColumnText(column, record), buffer, length);
}

// Every entry shows the first icon of the image list.
int CPhoneBookListCtrl::GetItemImage(CTableObj*) { return 0; }

void CPhoneBookListCtrl::GetColumnTitle(int column, CString& title) {
  constexpr UINT kTitles[kColumnCount] = {nx::model::kTextColumnName, nx::model::kTextColumnNumber,
                                          nx::model::kTextColumnDescription};
  title = column >= 0 && column < kColumnCount ? nx::model::DialogText(kTitles[column]) : CString();
}

int CPhoneBookListCtrl::GetColumnCount() { return kColumnCount; }

void CPhoneBookListCtrl::GetProfileSection(CString& section) { section = u"Phonebook"; }

int CPhoneBookListCtrl::CompareItems(CTableObj* first, CTableObj* second) {
  // Compares character codes, not numbers or language order: "10" comes before "9", and "Zoe"
  // before "adam".
  return ColumnText(GetSortColumn(), first).compare(ColumnText(GetSortColumn(), second));
}

void CPhoneBookListCtrl::OnAttached() {
  m_imageList.Create(nx::model::kPhoneBookIcons, kIconWidth, 1, kIconTransparent);
  SetImageList(&m_imageList, LVSIL_SMALL);
}

int CPhoneBookListCtrl::GetDefaultColumnWidth(int column) {
  CRect client;
  GetClientRect(&client);
  // A client width of 400 gives 100, 100 and 200, which fills the list without a horizontal scroll
  // bar.
  return column == kDescriptionColumn ? client.Width() / 2 : client.Width() / 4;
}
