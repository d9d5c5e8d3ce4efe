// The event printing settings dialog: the four margins in inches, the header/footer and
// content fonts as descriptions, separator lines and which columns are printed. OK refuses
// margins that leave no page (message 5242, the dialog stays) and otherwise writes every
// value to the profile.
//
// The font buttons stay disabled: this platform has no font chooser to open.
#pragma once

#include <array>

#include "platform/ui/dialog.h"
#include "server/runtime/event_log/event_print_settings.h"

namespace nx::eventlog {

class CEventPrintSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 442;
  static constexpr DWORD kHelpTopic = 3006;
  static constexpr int kLeftMargin = 1085;  // 1085 to 1088: left, right, top, bottom
  static constexpr int kHeaderFooterFont = 1089;
  static constexpr int kContentFont = 1090;
  static constexpr int kHeaderFooterFontButton = 1091;
  static constexpr int kContentFontButton = 1092;
  static constexpr int kSeparatorLines = 1093;
  static constexpr int kPrintDate = 1100;
  static constexpr int kPrintTime = 1125;
  static constexpr int kPrintUser = 1103;
  static constexpr int kPrintSource = 1102;

  explicit CEventPrintSettingsDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  const EventPrintSettings& Settings() const { return m_settings; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  EventPrintSettings m_settings;
  std::array<double, EventPrintSettings::kMarginCount> m_inches{};
};

// "Arial (10 pt Bold)": the face, the size and the style texts.
CString DescribeFont(const PrintFont& font);

}  // namespace nx::eventlog
