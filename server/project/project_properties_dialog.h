// The project properties dialog: edits the project's title and comments and shows how many
// tags the project configures (the tags of every device with their groups' tags, and every
// advanced tag; not client, internal or system tags).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"

class CProject;

class CProjectPropertiesDlg : public CDialog {
 public:
  static constexpr UINT kDialogId = 436;
  static constexpr UINT kTitleEdit = 1057;
  static constexpr UINT kCommentsEdit = 1058;
  static constexpr UINT kTagCount = 1127;
  static constexpr int kMaxTitleLength = 64;
  static constexpr int kMaxCommentsLength = 4096;
  static constexpr DWORD kHelpContext = 3011;

  // Copies the project's title and comments.
  explicit CProjectPropertiesDlg(CProject& project, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Stores the title and comments (each marks the project modified only when it changed).
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CProject& m_project;
  CString m_title;
  CString m_comments;
};

namespace nx::project {

// The number of tags the project configures: each device's own tags and those of its tag
// groups, and the advanced tags at any depth.
DWORD ConfiguredTagCount(CProject& project);

}  // namespace nx::project
