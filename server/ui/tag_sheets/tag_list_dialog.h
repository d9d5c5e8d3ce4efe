// The tag list dialog: the tags of a table in the tag view's six columns (their layout kept
// in the profile section "Tag List"), for the user to pick one; OK gives its name. OK is
// enabled only while a tag is selected; a double click picks the tag.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "server/widgets/record_list_ctrl.h"

class CTagTable;

namespace nx::ui::tags {

class CTagListCtrl : public CRecordListCtrl {
 public:
  using CListCtrl::GetItemText;

 protected:
  void GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) override;
  int GetItemImage(CTableObj* record) override;
  void GetColumnTitle(int column, CString& title) override;
  int GetColumnCount() override;
  void GetProfileSection(CString& section) override;
  int CompareItems(CTableObj* first, CTableObj* second) override;
  void OnAttached() override {}
};

class CTagListDialog : public CDialog {
 public:
  CTagListDialog(CTagTable* table, CWnd* parent);

  const CString& GetChosenName() const { return m_chosen; }

  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;

 private:
  void EnableOk();

  CTagTable* m_table;
  CTagListCtrl m_list;
  CString m_chosen;
};

}  // namespace nx::ui::tags
