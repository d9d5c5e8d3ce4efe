/*
 * Edits two single values of a device, the query interval and the trigger column, each on its own
 * page. Both pages load the value from the device properties, exchange it with an edit control and
 * store it back. The interval is limited three times: by the digits that can be typed, by the spin
 * control's range and by validation when the page is read.
 */
#include "drivers/dbsim/odbclink/pages/timing_pages.h"

#include "drivers/dbsim/odbclink/pages/device_page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::odbclink::pages {
namespace {

// Eight digits allow at most 99999999, which fits both the UINT member and the int that is stored.
constexpr int kIntervalDigits = 8;
constexpr UINT kIntervalStep = 100;

}  // namespace

CTimingPage::CTimingPage(CDriverPageEntry* entry)
    : COdbcDevicePage(entry, kTimingWizard, kTimingSheet, kTimingHelp, kTimingHelp) {
  ReloadSettings();
  TrackChanges({}, {kIntervalEdit});
}

BOOL CTimingPage::OnInitDialog() {
  // The edit control must be attached to the member before LimitText can act on it.
  m_intervalEdit.SubclassDlgItem(static_cast<int>(kIntervalEdit), this);
  m_intervalEdit.LimitText(kIntervalDigits);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kIntervalSpin))) {
    spin->SetRange32(static_cast<int>(kMinQueryInterval), static_cast<int>(kMaxQueryInterval));
    // One acceleration step that applies from 0 seconds on: an arrow click changes 500 to 600, and
    // holding the arrow does not enlarge the step.
    UDACCEL step{0, kIntervalStep};
    spin->SetAccel(1, &step);
  }
  return COdbcDevicePage::OnInitDialog();
}

BOOL CTimingPage::OnSetActive() {
  // A stored-procedure device runs its procedure on request and has no interval.
  if (IsWizardPage() && Method() == nx::odbc_common::kStoredProcedure) return FALSE;
  return COdbcDevicePage::OnSetActive();
}

void CTimingPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kIntervalEdit), m_interval);
  // The validation must follow the exchange of the same control, so that a value out of range puts
  // the focus back on this edit. It also keeps the cast to int in StoreSettings within range.
  DDV_MinMaxUInt(dx, m_interval, kMinQueryInterval, kMaxQueryInterval);
}

void CTimingPage::ReloadSettings() { m_interval = static_cast<UINT>(Prop().GetQueryInterval()); }

void CTimingPage::StoreSettings() { Prop().SetQueryInterval(static_cast<int>(m_interval)); }

LRESULT CTimingPage::PreviousPage() const {
  // The stored-procedure route has no generation page, so it returns to the procedure page.
  return Method() == nx::odbc_common::kStoredProcedure ? kProcedureWizard : kGenerationWizard;
}

CTriggerPage::CTriggerPage(CDriverPageEntry* entry) : COdbcDevicePage(entry, kTriggerSheet, kTriggerSheet, 0, 0) {
  // The page passes 0 as its help IDs, so the flag that offers Help is removed.
  m_psp.dwFlags &= ~PSP_HASHELP;
  ReloadSettings();
  TrackChanges({}, {kTriggerEdit});
}

// The text is exchanged without validation, so an empty trigger column is accepted and stored.
void CTriggerPage::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, static_cast<int>(kTriggerEdit), m_trigger); }

void CTriggerPage::ReloadSettings() { m_trigger = Prop().GetTriggerColumn(); }

void CTriggerPage::StoreSettings() { Prop().SetTriggerColumn(m_trigger); }

}  // namespace nx::odbclink::pages
