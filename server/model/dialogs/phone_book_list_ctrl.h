// The list of a phone book's entries: name, number and description, sorted by the clicked
// column's text (case counted), with the phone book's small icons.
#pragma once

#include "server/widgets/record_list_ctrl.h"

class CPhoneBookListCtrl : public CRecordListCtrl {
 public:
  using CListCtrl::GetItemText;

 protected:
  void GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) override;
  int GetItemImage(CTableObj* record) override;
  void GetColumnTitle(int column, CString& title) override;
  int GetColumnCount() override;
  void GetProfileSection(CString& section) override;
  int CompareItems(CTableObj* first, CTableObj* second) override;
  void OnAttached() override;
  // Name and number a quarter of the list's width each, the description half.
  int GetDefaultColumnWidth(int column) override;
};
