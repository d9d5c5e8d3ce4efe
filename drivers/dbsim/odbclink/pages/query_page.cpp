/*
 * Edits the query text of a device and holds it back until it has passed a check against the data
 * source. One flag, m_needsValidation, says whether a check is due: editing sets it, a passed
 * check clears it, and the wizard sets it on each activation. Validate, Apply, Update Tags and the
 * wizard's Next all go through the same check. After that the text is stored and tag generation is
 * requested.
 */
#include "drivers/dbsim/odbclink/pages/query_page.h"

#include "drivers/dbsim/odbclink/pages/device_page_ids.h"
#include "drivers/dbsim/odbclink/pages/query_check.h"
#include "drivers/dbsim/odbclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/wait_cursor.h"

namespace nx::odbclink::pages {

CQueryPage::CQueryPage(CDriverPageEntry* entry)
    : COdbcDevicePage(entry, kQueryWizard, kQuerySheet, kQueryWizardHelp, kQuerySheetHelp) {
  ReloadSettings();
  TrackChanges({kWriteAccessCheck});
  HandleNotification(EN_CHANGE, kQueryEdit, [this] { OnQueryEdited(); });
  // The outcome can be ignored here, since the check itself shows a failure and updates the
  // button.
  HandleCommand(kValidateButton, [this] { CheckWhenNeeded(); });
  HandleCommand(kUpdateTagsButton, [this] { UpdateTags(); });
}

BOOL CQueryPage::OnSetActive() {
  // A wizard checks the query whenever it leaves the page forward; Validate waits for an edit.
  if (IsWizardPage()) m_needsValidation = true;
  COdbcDevicePage::OnSetActive();
  // Validate is available on the property sheet alone, while an edit is unchecked and the device
  // is not in use.
  EnableControl(kValidateButton, !IsWizardPage() && m_needsValidation && !IsInUse());
  return TRUE;
}

// A failed check returns FALSE, which keeps the property sheet open with the edited text. While
// the device is in use the check is skipped.
BOOL CQueryPage::OnApply() {
  if (!IsInUse() && !CheckWhenNeeded()) return FALSE;
  return COdbcDevicePage::OnApply();
}

void CQueryPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kQueryEdit), m_query);
  // The wizard asks for the write access on its generation page.
  if (!IsWizardPage()) DDX_Check(dx, static_cast<int>(kWriteAccessCheck), m_writeAccess);
}

void CQueryPage::ReloadSettings() {
  m_query = Prop().GetQuery();
  m_writeAccess = Prop().GetWriteAccess();
}

void CQueryPage::StoreSettings() {
  Prop().SetQuery(m_query);
  // In the wizard the check box is not exchanged, so m_writeAccess still has its loaded value; the
  // generation page stores the user's choice.
  if (!IsWizardPage()) Prop().SetWriteAccess(m_writeAccess);
  RequestGeneration();
}

LRESULT CQueryPage::NextPage() const { return kGenerationWizard; }

LRESULT CQueryPage::PreviousPage() const { return kMethodWizard; }

// Returns at once when no check is due, without reading the controls. Going back in the wizard
// clears the flag, so a text left that way is not checked.
bool CQueryPage::CheckWhenNeeded() {
  if (!m_needsValidation) return true;
  // The check works on m_query, so the text must first be fetched from the edit control.
  if (!UpdateData(TRUE)) return false;
  CString reason;
  bool passed = false;
  {
    CWaitCursor wait;
    passed = CheckQuery(Login(), m_query, reason);
  }
  if (!passed) {
    // The flag stays set after a failure, so the next attempt runs the check again.
    FwMessageBox(strings::kQueryValidationFailed, static_cast<const WCHAR*>(reason));
    return false;
  }
  // Cleared so that Apply after Validate does not run an unchanged query a second time.
  m_needsValidation = false;
  EnableControl(kValidateButton, false);
  return true;
}

void CQueryPage::OnQueryEdited() {
  m_needsValidation = true;
  EnableControl(kValidateButton, true);
  OnControlChanged();
}

void CQueryPage::UpdateTags() {
  // UpdateData is called again because CheckWhenNeeded skips it when no check is due, and the
  // write access box may have changed since.
  if (RefuseWhileInUse() || !CheckWhenNeeded() || !UpdateData(TRUE)) return;
  StoreSettings();
}

}  // namespace nx::odbclink::pages
