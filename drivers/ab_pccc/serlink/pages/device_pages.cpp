/*
 * Takes the device settings from the record to the dialogs and back, and routes the wizard by
 * model. AssignDevicePage picks a page class for the index; a settings page's constructor copies
 * the stored values into members, data exchange moves them to and from the controls, and Store
 * writes them back through StoreChange. In the wizard OnKillActive stores, in the property sheet
 * OnApply does. The way forward and the way back are worked out separately from the model, so
 * NextAfter and the OnWizardBack methods have to agree.
 */
#include "drivers/ab_pccc/serlink/pages/device_pages.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/ab_pccc/serlink/pages/page_ids.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::serlink::pages {

// ---- shared ----

CDf1DevicePage::CDf1DevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
    : CDriverPropertyPage(entry, wizardTemplate, propertyTemplate, help),
      m_prop(*static_cast<CDf1DeviceProp*>(entry->customProp)) {}

// A missing device, a device without a model and a model for which ModelIndex gives a negative
// number all count as index 0, so the model tests fed from here never get a negative index.
int CDf1DevicePage::Model() const {
  CDevice* device = Entry().device;
  return device != nullptr && device->GetModel() != nullptr ? std::max(0, ModelIndex(device->GetModel())) : 0;
}

void CDf1DevicePage::EnableControl(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CDf1DevicePage::OnSetActive() {
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  }
  return CDriverPropertyPage::OnSetActive();
}

// The MicroLogix test applies only when coming from Protocol Settings; without that condition the
// function file page would name itself as its own successor. An SLC 5/04 goes from template 5106
// to 5108, a PLC-5 from 5106 straight to the server's next template.
LRESULT CDf1DevicePage::NextAfter(UINT page) const {
  if (page == kProtocolWizard && IsMicroLogix(Model())) return kFunctionFileWizard;
  if (IsSlcModular(Model())) return kSlotWizard;
  return static_cast<LRESULT>(Entry().nextTemplate);
}

// ---- protocol settings ----

CProtocolSettingsPage::CProtocolSettingsPage(CDriverPageEntry* entry)
    : CDf1DevicePage(entry, kProtocolWizard, kProtocolProperty, kProtocolHelp) {
  const Df1DeviceSettings s = Prop().Get();
  m_check = s.errorChecking;
  m_swap = s.swapPlc5Floats;
  m_requestSize = s.requestSizeSmall;
  for (const UINT id : {kCrc, kBcc, kSwapYes, kSwapNo, kRequestLarge, kRequestSmall}) {
    HandleCommand(id, [this] { OnControlChanged(); });
  }
}

void CProtocolSettingsPage::DoDataExchange(CDataExchange* dx) {
  // The ID is that of the first button of a group, and the member holds the position of the chosen
  // button in it: with BCC chosen, m_check is 1. The stored numbers therefore depend on the button
  // order in the dialog template.
  DDX_Radio(dx, kCrc, m_check);
  DDX_Radio(dx, kSwapYes, m_swap);
  DDX_Radio(dx, kRequestLarge, m_requestSize);
}

BOOL CProtocolSettingsPage::OnSetActive() {
  const bool plc5 = IsPlc5(Model());
  for (const UINT id : {kSwapGroup, kSwapYes, kSwapNo}) EnableControl(id, plc5);
  const bool locked = !IsWizardPage() && InUse();
  for (const UINT id : {kRequestLarge, kRequestSmall}) EnableControl(id, !locked);
  // The device may have come into use since the page was last shown, so the member and the two
  // buttons are set back to the stored size. The other choices are left as the user made them, for
  // they can still be applied.
  if (locked) {
    m_requestSize = Prop().Get().requestSizeSmall;
    CheckRadioButton(kRequestLarge, kRequestSmall, m_requestSize == 0 ? kRequestLarge : kRequestSmall);
  }
  return CDf1DevicePage::OnSetActive();
}

BOOL CProtocolSettingsPage::OnKillActive() {
  // The controls have to be read first: both the storing and the comparison below work on the
  // members.
  if (!UpdateData(TRUE)) return FALSE;
  if (IsWizardPage()) {
    Store();
  } else if (IsInitialized() && InUse() && m_requestSize != Prop().Get().requestSizeSmall) {
    FwMessageBox(nx::framework_strings::kPageInUse);
    // With Small (1) chosen and Large (0) stored, the member goes back to 0 and the buttons
    // follow. The method still returns TRUE, so the user gets the message but is not held on the
    // page.
    m_requestSize = Prop().Get().requestSizeSmall;
    UpdateData(FALSE);
  }
  return TRUE;
}

// StoreChange begins with the current record, so the function file option and the slots that other
// pages have written survive.
void CProtocolSettingsPage::Store() {
  StoreChange([this](Df1DeviceSettings& s) {
    s.errorChecking = m_check;
    s.swapPlc5Floats = m_swap;
    s.requestSizeSmall = m_requestSize;
  });
}

BOOL CProtocolSettingsPage::OnApply() {
  Store();
  SetModifiedFlag(FALSE);
  return TRUE;
}

LRESULT CProtocolSettingsPage::OnWizardBack() { return static_cast<LRESULT>(Entry().previousTemplate); }
LRESULT CProtocolSettingsPage::OnWizardNext() { return NextAfter(kProtocolWizard); }

// ---- function file options ----

CFunctionFilePage::CFunctionFilePage(CDriverPageEntry* entry)
    : CDf1DevicePage(entry, kFunctionFileWizard, kFunctionFileProperty, kFunctionFileHelp),
      m_functionFileWrites(Prop().Get().functionFileWrites) {
  HandleCommand(kFunctionFileWrites, [this] { OnControlChanged(); });
}

void CFunctionFilePage::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, kFunctionFileWrites, m_functionFileWrites); }

BOOL CFunctionFilePage::OnSetActive() {
  // FALSE makes the property sheet refuse the page. The wizard needs no such test, since its
  // routes lead here only for a MicroLogix.
  if (!IsWizardPage() && !IsMicroLogix(Model())) return FALSE;
  return CDf1DevicePage::OnSetActive();
}

BOOL CFunctionFilePage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (IsWizardPage()) Store();
  return TRUE;
}

void CFunctionFilePage::Store() {
  StoreChange([this](Df1DeviceSettings& s) { s.functionFileWrites = m_functionFileWrites; });
}

BOOL CFunctionFilePage::OnApply() {
  Store();
  SetModifiedFlag(FALSE);
  return TRUE;
}

LRESULT CFunctionFilePage::OnWizardBack() { return kProtocolWizard; }
LRESULT CFunctionFilePage::OnWizardNext() { return NextAfter(kFunctionFileWizard); }

// ---- the placeholders ----

CPlaceholderPage::CPlaceholderPage(CDriverPageEntry* entry, bool entryPage)
    : CDf1DevicePage(entry, entryPage ? kEntryWizard : kExitWizard, entryPage ? kEntryWizard : kExitWizard,
                     kPlaceholderHelp),
      m_entryPage(entryPage) {}

// The press is posted: the sheet is still changing pages while this page activates.
BOOL CPlaceholderPage::OnSetActive() {
  const BOOL result = CDf1DevicePage::OnSetActive();
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) {
    // The exit placeholder is met on the way back from the server's following page, hence its
    // press of Back; OnWizardBack then names the model's last page.
    sheet->PostMessage(PSM_PRESSBUTTON, m_entryPage ? PSBTN_NEXT : PSBTN_BACK);
  }
  return result;
}

// The reverse of NextAfter: a model added to one has to be added to the other, or Back would lead
// to a page that Next had skipped.
LRESULT CPlaceholderPage::OnWizardBack() {
  if (m_entryPage) return 0;
  if (IsSlcModular(Model())) return kSlotWizard;
  return IsMicroLogix(Model()) ? kFunctionFileWizard : kProtocolWizard;
}

LRESULT CPlaceholderPage::OnWizardNext() {
  return m_entryPage ? kProtocolWizard : static_cast<LRESULT>(Entry().nextTemplate);
}

// ---- the hook ----

int AssignDevicePage(CDriverPageEntry* entry) {
  // The page constructors cast customProp without a check, so an entry with another kind of record
  // has to be turned away here.
  if (entry == nullptr || dynamic_cast<CDf1DeviceProp*>(entry->customProp) == nullptr) return 0;
  const bool wizard = entry->wizard != 0;
  // The wizard's pages start with the entry placeholder; the property sheet's with Protocol
  // Settings.
  const LONG page = wizard ? entry->index : entry->index + 1;
  // Property sheet indexes 0, 1 and 2 become 1, 2 and 3. Index 3 becomes 4, the exit placeholder,
  // and is refused outside the wizard, which ends the property sheet after three pages.
  switch (page) {
    case 0:
    case 4:
      if (!wizard) return 0;
      new CPlaceholderPage(entry, page == 0);  // the page stores itself in the entry
      return 1;
    case 1:
      new CProtocolSettingsPage(entry);
      return 1;
    case 2:
      new CFunctionFilePage(entry);
      return 1;
    case 3:
      new CSlotConfigPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::serlink::pages
