// CChannelPropertyPage: the base of the channel sheet's pages. A page is made with its sheet
// in the sheet's mode (wizard or property sheet, each with its own template) and reaches the
// sheet's channel and table through it. Outside the wizard a change of an input control
// marks the page modified (Apply enabled); in the wizard a page that validates when it is
// left forward writes its data into the new channel at once, so that the pages after it and
// the summary see the current choices.
#pragma once

#include <initializer_list>

#include "platform/mfc/cstring.h"
#include "platform/ui/property_page.h"

class CChannel;
class CChannelTable;
class CDriver;

namespace nx::ui::channels {

class CChannelPropertySheet;

class CChannelPropertyPage : public CPropertyPage {
 public:
  // `wizardTemplate` or `propertyTemplate` is 0 for a page that the mode does not show.
  CChannelPropertyPage(CChannelPropertySheet& sheet, UINT wizardTemplate, UINT propertyTemplate);

  // Adds the page to its sheet.
  void Attach();
  CChannel* GetChannel() const;
  CChannelTable* GetChannelTable() const;
  CChannelPropertySheet& Sheet() const { return m_sheet; }

  // Writes what the page shows into the channel (the sheet's Apply, the wizard's forward
  // step). The base only clears the modified state.
  void OnOK() override;
  BOOL OnKillActive() override;
  // Remember the direction, then ask NextPage or BackPage.
  LRESULT OnWizardNext() final;
  LRESULT OnWizardBack() final;

 protected:
  BOOL OnInitDialog() override;
  // Where the wizard goes from this page: 0 the page after or before, -1 stay, else the
  // template of the page to show.
  virtual LRESULT NextPage() { return 0; }
  virtual LRESULT BackPage() { return 0; }
  bool IsWizard() const;
  // True while the wizard moves forward from this page (validation applies then).
  bool MovingForward() const { return m_forward; }
  CDriver* Driver() const;
  void MarkModified();
  void ClearModified();
  // Controls whose notification of that code (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE) marks
  // the page modified.
  void TrackChanges(int code, std::initializer_list<UINT> ids);

 private:
  CChannelPropertySheet& m_sheet;
  bool m_modified = true;
  bool m_forward = false;
};

// The server's text of that ID, and that text formatted with the arguments.
CString LoadText(UINT id);
template <typename... Args>
CString FormatText(UINT id, Args... args) {
  CString text;
  text.Format(LoadText(id), args...);
  return text;
}
// Enables or disables the page's control of that ID, when it has one.
void EnableControl(CWnd& page, UINT id, bool enable);
// Decimal text of a number, and the number at the start of a text (0 without digits).
CString Number(long value);
long ParseNumber(const CString& text);

}  // namespace nx::ui::channels
