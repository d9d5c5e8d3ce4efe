// The plug-in's About box: the plug-in's name and the version of the plug-in module.
#pragma once

#include "platform/ui/dialog.h"

namespace nx::tablogger {

inline constexpr UINT kAboutDialog = 1015;
inline constexpr UINT kAboutPicture = 53000;
inline constexpr UINT kAboutPlugInName = 53109;
inline constexpr UINT kAboutVersion = 53110;
inline constexpr UINT kAboutSecondText = 53111;
inline constexpr UINT kAboutFirstText = 53112;

// Takes its template from the resource module current when it is constructed.
class CTabloggerAboutDlg final : public CDialog {
 public:
  explicit CTabloggerAboutDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
};

// Shows the About box modally, its template and version taken from the plug-in module (from
// the program when the plug-in's code is linked into it); returns IDOK.
INT_PTR ShowAboutBox(CWnd* parent);

}  // namespace nx::tablogger
