/*
 * Edits the stored procedure and its two options in the wizard and on the property sheet. Values
 * travel from the device properties into the members, through data exchange to the controls, and
 * back when the page stores them. The two uses differ in when the procedure list is filled and
 * where the clear-inputs choice starts. Whether the list could be filled is remembered and decides
 * which controls and wizard buttons stay available.
 */
#include "drivers/dbsim/odbclink/pages/procedure_page.h"

#include <optional>

#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbclink/pages/device_page_ids.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::odbclink::pages {
namespace {

constexpr const WCHAR* kStickyClearInputs = u"ClearInputsAfterExecuteIsSticky";

// The wizard's last clear-inputs choice; read from the registry the first time.
std::optional<bool>& StickyClearInputs() {
  // One value for all pages in the process; it stays empty until the registry has been read or a
  // wizard page has stored a choice.
  static std::optional<bool> choice;
  return choice;
}

bool InitialClearInputs() {
  std::optional<bool>& choice = StickyClearInputs();
  // A missing registry value reads as 0, so the choice starts as false. Later calls use the value
  // in memory.
  if (!choice) choice = FwReadRegistryDword(kStickyClearInputs, 0) != 0;
  return *choice;
}

}  // namespace

CProcedurePage::CProcedurePage(CDriverPageEntry* entry)
    : COdbcDevicePage(entry, kProcedureWizard, kProcedureSheet, kProcedureWizardHelp, kProcedureSheetHelp) {
  ReloadSettings();
  TrackChanges({kClearInputsCheck, kReinitializeCheck}, {}, {kProcedureList});
  HandleCommand(kUpdateTagsButton, [this] { UpdateTags(); });
}

// The sheet fills its list here, before the base class initializes the dialog; the wizard page
// waits for OnSetActive, because the method is chosen on an earlier page.
BOOL CProcedurePage::OnInitDialog() {
  if (!IsWizardPage()) {
    m_hasProcedures = FillList(kProcedureList, nx::odbc_common::ListProcedures);
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kProcedureList));
    // The list pointer is used only after the list was filled. FindStringExact ignores letter case
    // and gives a negative index when the stored procedure is not offered.
    const bool chosenNow = m_hasProcedures && list->FindStringExact(-1, m_procedure) < 0;
    if (chosenNow) {
      list->GetLBText(0, m_procedure);
      // Written to the device at once, so that a later ReloadSettings brings back the replacement
      // and not the name that is missing from the list.
      Prop().SetProcedure(m_procedure);
    }
    const BOOL result = COdbcDevicePage::OnInitDialog();
    // Enables Apply, as the first procedure was put in without the user choosing it.
    if (chosenNow) SetModifiedFlag(TRUE);
    return result;
  }
  return COdbcDevicePage::OnInitDialog();
}

BOOL CProcedurePage::OnSetActive() {
  if (IsWizardPage()) {
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kProcedureList));
    // A filled list is kept when the user returns to the page, while an empty one is requested
    // again on each activation.
    if (list != nullptr && list->GetCount() == 0)
      m_hasProcedures = FillList(kProcedureList, nx::odbc_common::ListProcedures);
  }
  COdbcDevicePage::OnSetActive();
  // Set after the base class's activation so that this choice of buttons is the last: without
  // procedures there is nothing to go forward with.
  if (IsWizardPage() && !m_hasProcedures) SetWizardButtons(PSWIZB_BACK);
  return TRUE;
}

void CProcedurePage::DoDataExchange(CDataExchange* dx) {
  ExchangeChoice(dx, kProcedureList, m_procedure);
  DDX_Check(dx, static_cast<int>(kClearInputsCheck), m_clearInputs);
  DDX_Check(dx, static_cast<int>(kReinitializeCheck), m_reinitialize);
}

void CProcedurePage::ReloadSettings() {
  m_procedure = Prop().GetProcedure();
  m_clearInputs = IsWizardPage() ? InitialClearInputs() : Prop().GetClearInputs();
  m_reinitialize = Prop().GetReinitialize();
}

// The wizard's clear-inputs choice goes to memory and to the registry: memory serves the next
// wizard in this process, which no longer reads the registry, and the registry serves the next
// process. The property sheet leaves both alone, so editing an existing device does not change the
// default.
void CProcedurePage::StoreSettings() {
  Prop().SetProcedure(m_procedure);
  RequestGeneration();
  Prop().SetClearInputs(m_clearInputs);
  Prop().SetReinitialize(m_reinitialize);
  if (IsWizardPage()) {
    StickyClearInputs() = m_clearInputs;
    FwWriteRegistryDword(kStickyClearInputs, m_clearInputs ? 1 : 0);
  }
}

// Only disables controls; with procedures listed, their state is left as it is.
void CProcedurePage::ApplyControlRules() {
  if (m_hasProcedures) return;
  EnableControl(kProcedureList, false);
  EnableControl(kUpdateTagsButton, false);
}

LRESULT CProcedurePage::PreviousPage() const { return kMethodWizard; }

// Stores the procedure alone before requesting the tags. The check boxes are read into the members
// by UpdateData but reach the device in StoreSettings.
void CProcedurePage::UpdateTags() {
  if (RefuseWhileInUse() || !UpdateData(TRUE)) return;
  Prop().SetProcedure(m_procedure);
  RequestGeneration();
}

}  // namespace nx::odbclink::pages
