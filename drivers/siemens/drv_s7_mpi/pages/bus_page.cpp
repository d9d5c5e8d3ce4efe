#include "drivers/siemens/drv_s7_mpi/pages/bus_page.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/siemens/drv_s7_mpi/pages/page_ids.h"
#include "drivers/siemens/drv_s7_mpi/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::s7mpi::pages {
namespace {

constexpr int kAddressChars = 3;
constexpr const WCHAR* kHighestStations[] = {u"15", u"31", u"63", u"126"};
constexpr UINT kControls[] = {kLocalStation, kLocalStationSpin, kOnlyMaster, kHighestStation};

}  // namespace

CBusPage::CBusPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kBusWizard, kBusProperty, kBusHelp),
      m_prop(*static_cast<CMpiChannelProp*>(entry->customProp)) {
  const MpiChannelSettings s = m_prop.Get();
  m_localStation = s.localStation;
  m_onlyMaster = s.onlyMaster != 0;
  m_highestIndex = s.highestIndex;
  HandleNotification(EN_CHANGE, kLocalStation, [this] { OnControlChanged(); });
  HandleNotification(BN_CLICKED, kOnlyMaster, [this] { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kHighestStation, [this] { OnControlChanged(); });
}

BOOL CBusPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kLocalStation)) edit->LimitText(kAddressChars);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kLocalStationSpin)) spin->SetRange32(0, kMaxStation);
  if (auto* list = GetDlgItemAs<CComboBox>(kHighestStation)) {
    for (const WCHAR* station : kHighestStations) list->AddString(station);
  }
  return CDriverPropertyPage::OnInitDialog();
}

void CBusPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kLocalStation, m_localStation);
  DDV_MinMaxInt(dx, m_localStation, 0, kMaxStation);
  DDX_Check(dx, kOnlyMaster, m_onlyMaster);
  DDX_CBIndex(dx, kHighestStation, m_highestIndex);
}

void CBusPage::ShowStored() {
  const MpiChannelSettings s = m_prop.Get();
  m_localStation = s.localStation;
  m_onlyMaster = s.onlyMaster != 0;
  m_highestIndex = s.highestIndex;
  UpdateData(FALSE);
}

BOOL CBusPage::OnSetActive() {
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  } else if (InUse()) {
    ShowStored();
    for (const UINT id : kControls) {
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(FALSE);
    }
    SetModifiedFlag(FALSE);
  }
  return CDriverPropertyPage::OnSetActive();
}

bool CBusPage::AddressTaken() const {
  CChannel* channel = Entry().channel;
  if (channel == nullptr) return false;
  for (int i = 0;; ++i) {
    CDevice* device = channel->GetDevice(i);
    if (device == nullptr) return false;
    if (device->GetIntId() == m_localStation) {
      FwMessageBox(strings::kLocalAddressConflictsWithDevice, device->GetName());
      return true;
    }
  }
}

BOOL CBusPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (AddressTaken()) return FALSE;
  if (IsWizardPage()) {
    Store();
  } else if (IsInitialized() && InUse()) {
    FwMessageBox(nx::framework_strings::kPageInUse);
    ShowStored();
    SetModifiedFlag(FALSE);
  }
  return TRUE;
}

// Ignored while the channel is in use.
void CBusPage::Store() {
  m_prop.Set({.onlyMaster = static_cast<std::uint8_t>(m_onlyMaster ? 1 : 0),
              .highestIndex = m_highestIndex,
              .localStation = m_localStation});
}

BOOL CBusPage::OnApply() {
  Store();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CMpiChannelProp*>(entry->customProp) == nullptr) return;
  new CBusPage(entry);  // the page stores itself in the entry
}

}  // namespace nx::s7mpi::pages
