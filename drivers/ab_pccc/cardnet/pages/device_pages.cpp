#include "drivers/ab_pccc/cardnet/pages/device_pages.h"

#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cardnet/models.h"
#include "drivers/ab_pccc/cardnet/pages/channel_wizard.h"
#include "drivers/ab_pccc/cardnet/pages/interface_card_page.h"
#include "drivers/ab_pccc/cardnet/pages/page_ids.h"
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"

namespace nx::cardnet::pages {
namespace {

constexpr const WCHAR* kRequestSizes[] = {u"32", u"64", u"128", u"230"};

}  // namespace

// ---- shared ----

CDevicePage::CDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
    : CDriverPropertyPage(entry, wizardTemplate, propertyTemplate, help),
      m_prop(*static_cast<CCardDeviceProp*>(entry->customProp)) {}

bool CDevicePage::InUse() const { return m_prop.IsInUse(); }

bool CDevicePage::Modular() const {
  CDevice* device = Entry().device;
  return device != nullptr && device->GetModel() != nullptr && IsSlcModularModelName(device->GetModel());
}

void CDevicePage::EnableWizardButtons() {
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

// ---- request size ----

CRequestSizePage::CRequestSizePage(CDriverPageEntry* entry)
    : CDevicePage(entry, kRequestSizeWizard, kRequestSizeProperty, kRequestSizeHelp),
      m_size(static_cast<UINT>(Prop().GetRequestSize())) {
  HandleNotification(CBN_SELCHANGE, kRequestSize, [this] { OnControlChanged(); });
  HandleNotification(CBN_EDITCHANGE, kRequestSize, [this] { OnControlChanged(); });
}

BOOL CRequestSizePage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kRequestSize)) {
    for (const WCHAR* size : kRequestSizes) list->AddString(size);
  }
  return CDevicePage::OnInitDialog();
}

void CRequestSizePage::DoDataExchange(CDataExchange* dx) {
  // The size is taken as the number the text holds; the list only offers the usual ones.
  CString text;
  if (!dx->m_bSaveAndValidate) text.Format(u"%u", m_size);
  DDX_Text(dx, kRequestSize, text);
  if (dx->m_bSaveAndValidate) m_size = GetDlgItemInt(kRequestSize, nullptr, FALSE);
}

BOOL CRequestSizePage::OnSetActive() {
  if (IsWizardPage()) {
    EnableWizardButtons();
  } else {
    const bool inUse = InUse();
    if (CWnd* list = GetDlgItem(kRequestSize)) list->EnableWindow(inUse ? FALSE : TRUE);
    if (inUse) {
      m_size = static_cast<UINT>(Prop().GetRequestSize());
      UpdateData(FALSE);
      SetModifiedFlag(FALSE);
    }
  }
  return CDevicePage::OnSetActive();
}

BOOL CRequestSizePage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (IsWizardPage()) {
    Prop().SetRequestSize(static_cast<int>(m_size));
  } else if (IsInitialized() && InUse() && m_size != static_cast<UINT>(Prop().GetRequestSize())) {
    FwMessageBox(strings::kRequestSizeInUse);
    m_size = static_cast<UINT>(Prop().GetRequestSize());
    UpdateData(FALSE);
    SetModifiedFlag(FALSE);
  }
  return TRUE;
}

BOOL CRequestSizePage::OnApply() {
  Prop().SetRequestSize(static_cast<int>(m_size));
  SetModifiedFlag(FALSE);
  return TRUE;
}

LRESULT CRequestSizePage::OnWizardBack() { return static_cast<LRESULT>(Entry().previousTemplate); }

LRESULT CRequestSizePage::OnWizardNext() {
  return static_cast<LRESULT>(Modular() ? kSlotConfigWizard : Entry().nextTemplate);
}

// ---- slot configuration ----

CSlotConfigPage::CSlotConfigPage(CDriverPageEntry* entry)
    : CDevicePage(entry, kSlotConfigWizard, kSlotConfigProperty, kSlotConfigHelp),
      m_editor(kSlotConfigIds, strings::kSlcTexts, Prop().Slots()) {
  HandleCommand(kAddModule, [this] { OnAdd(); });
  HandleCommand(kRemoveModule, [this] { OnRemove(); });
  HandleNotification(LBN_DBLCLK, kModuleList, [this] { OnAdd(); });
}

BOOL CSlotConfigPage::OnInitDialog() {
  const BOOL result = CDevicePage::OnInitDialog();
  m_editor.Fill(*this);
  return result;
}

void CSlotConfigPage::OnAdd() {
  if (m_editor.AddChosen(*this)) OnControlChanged();
}

void CSlotConfigPage::OnRemove() {
  if (m_editor.RemoveSelected(*this)) OnControlChanged();
}

BOOL CSlotConfigPage::OnSetActive() {
  if (IsWizardPage()) {
    EnableWizardButtons();
  } else {
    if (!Modular()) return FALSE;
    const bool inUse = InUse();
    for (const UINT id : m_editor.EditControls()) {
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(inUse ? FALSE : TRUE);
    }
    if (inUse) SetModifiedFlag(FALSE);
  }
  return CDevicePage::OnSetActive();
}

void CSlotConfigPage::Store() { Prop().SetSlots(m_editor.Slots()); }

BOOL CSlotConfigPage::OnKillActive() {
  if (!IsWizardPage() && InUse() && IsModified()) {
    FwMessageBox(nx::framework_strings::kPageInUse);
    SetModifiedFlag(FALSE);
  }
  if (IsWizardPage()) Store();
  return TRUE;
}

BOOL CSlotConfigPage::OnApply() {
  Store();  // the record ignores it while the device is in use
  SetModifiedFlag(FALSE);
  return TRUE;
}

LRESULT CSlotConfigPage::OnWizardBack() { return static_cast<LRESULT>(kRequestSizeWizard); }
LRESULT CSlotConfigPage::OnWizardNext() { return static_cast<LRESULT>(Entry().nextTemplate); }

// ---- wizard end ----

CDeviceWizardEndPage::CDeviceWizardEndPage(CDriverPageEntry* entry)
    : CDevicePage(entry, kDeviceWizardEnd, kDeviceWizardEnd, kDeviceWizardEndHelp) {}

// The press is posted: the sheet is still changing pages while this page activates.
BOOL CDeviceWizardEndPage::OnSetActive() {
  const BOOL result = CDevicePage::OnSetActive();
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->PostMessage(PSM_PRESSBUTTON, PSBTN_BACK);
  return result;
}

LRESULT CDeviceWizardEndPage::OnWizardBack() {
  return static_cast<LRESULT>(Modular() ? kSlotConfigWizard : kRequestSizeWizard);
}
LRESULT CDeviceWizardEndPage::OnWizardNext() { return static_cast<LRESULT>(Entry().nextTemplate); }

// ---- the hooks ----

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry != nullptr && entry->wizard != 0) {
    AssignChannelWizardPage(entry);
    return;
  }
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CCardChannelProp*>(entry->customProp) == nullptr) {
    return;
  }
  new CInterfaceCardPage(entry);  // the page stores itself in the entry
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CCardDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CRequestSizePage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CSlotConfigPage(entry);
      return 1;
    case 2:
      if (entry->wizard == 0) return 1;  // the entry's page slot stays empty
      new CDeviceWizardEndPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::cardnet::pages
