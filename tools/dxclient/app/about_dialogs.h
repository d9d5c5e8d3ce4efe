// The about box (command 40009: the client's title, version and three texts) and the technical
// support dialog (command 40010: "technicalsupport.rtf" of the program folder as plain text).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/resources/version.h"
#include "tools/dxclient/app/small_dialogs.h"

namespace nx::dxclient {

// "V%d.%d%d.%d - U" of the file version (1.0.0.31 gives "V1.00.31 - U"), then " (Debug)" for
// a debug build.
CString FormatAboutVersion(const VS_FIXEDFILEINFO& fixed);

class CAboutDialog : public CClientDialog {
 public:
  static constexpr UINT kTemplate = 201;
  static constexpr UINT kIcon = 1002;
  static constexpr UINT kFirstText = 1001;
  static constexpr UINT kSecondText = 1008;
  static constexpr UINT kVersion = 1004;
  static constexpr UINT kThirdText = 1006;
  static constexpr UINT kTextAbout = 5007;

  explicit CAboutDialog(CClientApp& app, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
};

class CTechSupportDialog : public CClientDialog {
 public:
  static constexpr UINT kTemplate = 202;
  static constexpr UINT kIconPlace = 1016;
  static constexpr UINT kText = 1024;
  static constexpr const WCHAR* kFileName = u"technicalsupport.rtf";

  explicit CTechSupportDialog(CClientApp& app, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  // Where the icon is drawn, in client coordinates.
  const CRect& GetIconPlace() const { return m_iconPlace; }

 private:
  CString m_fallback;
  CRect m_iconPlace;
};

}  // namespace nx::dxclient
