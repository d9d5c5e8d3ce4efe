// The list of the users: name and description, sorted by the clicked column's text (case
// counted), with an icon that tells the fixed users (template and fixed rights) apart.
#pragma once

#include "server/widgets/record_list_ctrl.h"

namespace nx::users {

class CUserListCtrl : public CRecordListCtrl {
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
  // The name a quarter of the list's width, the description the rest.
  int GetDefaultColumnWidth(int column) override;
};

}  // namespace nx::users
