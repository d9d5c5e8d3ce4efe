/*
 * Gives the channel sheet's pages their common behaviour: access to the channel, tracking of
 * changes and the wizard's steps. TrackChanges leads control notifications to MarkModified, which
 * enables Apply, and OnOK clears that state again. In the wizard, OnWizardNext and OnWizardBack
 * store the direction and OnKillActive calls the page's OnOK only for a forward move.
 */
#include "server/ui/channel_sheets/channel_page.h"

#include "common/contract/channel.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"

namespace nx::ui::channels {

CChannelPropertyPage::CChannelPropertyPage(CChannelPropertySheet& sheet, UINT wizardTemplate, UINT propertyTemplate)
    : CPropertyPage(sheet.IsNewChannel() ? wizardTemplate : propertyTemplate), m_sheet(sheet) {}

void CChannelPropertyPage::Attach() { m_sheet.AddPage(this); }

CChannel* CChannelPropertyPage::GetChannel() const { return m_sheet.GetChannel(); }
CChannelTable* CChannelPropertyPage::GetChannelTable() const { return m_sheet.GetChannelTable(); }
// Null when the channel has no driver yet.
CDriver* CChannelPropertyPage::Driver() const { return GetChannel()->GetDriver(); }
bool CChannelPropertyPage::IsWizard() const { return m_sheet.IsNewChannel(); }

BOOL CChannelPropertyPage::OnInitDialog() {
  // The flag starts as true, which makes MarkModified ignore notifications until the page is being
  // set up here.
  m_modified = false;
  return CPropertyPage::OnInitDialog();
}

void CChannelPropertyPage::MarkModified() {
  // A page already marked does not tell the sheet again.
  if (IsWizard() || m_modified) return;
  m_modified = true;
  SetModified(TRUE);
}

void CChannelPropertyPage::ClearModified() {
  if (IsWizard() || !m_modified) return;
  m_modified = false;
  SetModified(FALSE);
}

void CChannelPropertyPage::TrackChanges(int code, std::initializer_list<UINT> ids) {
  for (UINT id : ids) HandleNotification(code, id, [this] { MarkModified(); });
}

void CChannelPropertyPage::OnOK() { ClearModified(); }

LRESULT CChannelPropertyPage::OnWizardNext() {
  m_forward = true;
  return NextPage();
}

LRESULT CChannelPropertyPage::OnWizardBack() {
  m_forward = false;
  return BackPage();
}

BOOL CChannelPropertyPage::OnKillActive() {
  // The base class goes first: input it refuses keeps the page active and does not reach the
  // channel.
  if (!CPropertyPage::OnKillActive()) return FALSE;
  if (IsWizard() && m_forward) OnOK();
  return TRUE;
}

void EnableControl(CWnd& page, UINT id, bool enable) {
  if (CWnd* control = page.GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

CString LoadText(UINT id) { return model::host::ServerText(id); }

CString Number(long value) {
  CString text;
  text.Format(u"%ld", value);
  return text;
}

// Stops at the first character that is not a digit: "12ab" gives 12, while "-5" and " 7" give 0.
long ParseNumber(const CString& text) {
  long value = 0;
  constexpr long kLargest = 1000000000;  // longer digit runs stop here instead of overflowing
  for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && value < kLargest; ++i) {
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

}  // namespace nx::ui::channels
