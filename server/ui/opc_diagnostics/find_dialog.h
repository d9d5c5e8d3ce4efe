// COpcDiagnosticsFindDlg: asks for the text to find and whether case matters and the events'
// lines are searched too. It starts with the stored settings and stores them when the find
// button, enabled only while there is a text, is pressed.
#pragma once

#include "platform/ui/dialog.h"
#include "server/ui/opc_diagnostics/event_search.h"

namespace nx::opcdiagui {

// The settings of the last search the user asked for.
FindSettings ReadFindSettings();
void WriteFindSettings(const FindSettings& settings);

class COpcDiagnosticsFindDlg : public CDialog {
 public:
  explicit COpcDiagnosticsFindDlg(CWnd* parent = nullptr);

  // What to find, after the find button closed the dialog with IDOK.
  const FindSettings& Settings() const { return m_settings; }

  BOOL OnInitDialog() override;

 private:
  void OnFind();
  void EnableFind();

  FindSettings m_settings;
};

}  // namespace nx::opcdiagui
