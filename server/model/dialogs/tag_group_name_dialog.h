// The tag group name dialog: names a new group of a table (and adds it) or renames a group
// of the table. A name must not be empty, must not begin with an underscore and must not be
// another group's of the table (case ignored); the edit takes neither periods nor double
// quotes, which would break the dotted item paths.
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "server/widgets/filter_edits.h"

class CTagGroup;
class CTagGroupTable;

class CTagGroupNameDialog : public CDialog {
 public:
  // Longest name the edit takes, in characters.
  static constexpr int kMaxNameLength = 256;

  // On a group of the table; without one, on a new group named "Group" made unique in the
  // table.
  CTagGroupNameDialog(CTagGroupTable* table, CTagGroup* group, CWnd* parent = nullptr);
  // Deletes a new group that the table did not take.
  ~CTagGroupNameDialog() override;

  // The group named: the new one, which OK added to the table, or the table's.
  CTagGroup* GetGroup() const { return m_group; }

  BOOL OnInitDialog() override;
  // After the checks: a new group is named and added (when the table refuses it the dialog
  // ends cancelled); a renamed group of the table is renamed in one undo record, loses its
  // auto-generated mark and is shown again by the main window.
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The message that refuses the name, or 0.
  UINT NameProblem() const;
  void ShowTagCounts();
  bool AddNewGroup();
  void RenameGroup();

  CTagGroupTable* m_table;
  std::unique_ptr<CTagGroup> m_newGroup;  // until the table takes it
  CTagGroup* m_group;
  CString m_name;
  nx::widgets::CNameEdit m_nameEdit;
};

namespace nx::model {

// Runs the dialog modally: the group (a new one is then in the table) when it ended with OK,
// else null.
CTagGroup* RunTagGroupNameDialog(CTagGroupTable* table, CTagGroup* group, CWnd* parent);

}  // namespace nx::model
