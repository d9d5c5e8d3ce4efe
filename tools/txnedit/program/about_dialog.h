// The About box (dialog 100): the file description, the version and the legal-rights notice of
// the program's version record.
#pragma once

#include "platform/ui/dialog.h"

namespace nx::txnedit {

class CAboutDialog : public CDialog {
 public:
  static constexpr UINT kTemplate = 100;
  static constexpr UINT kDescription = 1156;
  static constexpr UINT kVersion = 1157;
  static constexpr UINT kLegalRights = 1158;

  explicit CAboutDialog(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
};

}  // namespace nx::txnedit
