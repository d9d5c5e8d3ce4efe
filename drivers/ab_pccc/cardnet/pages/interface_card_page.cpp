#include "drivers/ab_pccc/cardnet/pages/interface_card_page.h"

#include <string>
#include <utility>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "common/tables/table_obj.h"
#include "drivers/ab_pccc/cardnet/board_registration.h"
#include "drivers/ab_pccc/cardnet/pages/channel_checks.h"
#include "drivers/ab_pccc/cardnet/pages/page_ids.h"
#include "drivers/ab_pccc/cardnet/pages/page_lists.h"
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace nx::cardnet::pages {
namespace {

using S = CardChannelSettings;

constexpr CardType kTypeOrder[] = {kCardKt, kCardKtxd, kCardPktx, kCardPktxd, kCardPcmkb, kCardSstIsa, kCardSstPci};

struct Row {
  UINT label;
  UINT list;
};
constexpr Row kRows[] = {{kField1Label, kField1}, {kField2Label, kField2}, {kField3Label, kField3}};

}  // namespace

CInterfaceCardPage::CInterfaceCardPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kInterfaceCardProperty, kInterfaceCardProperty, kChannelHelp),
      m_prop(*static_cast<CCardChannelProp*>(entry->customProp)),
      m_station(CNumericEdit::kOctal) {
  HandleNotification(CBN_SELCHANGE, kCardType, [this] { OnTypeChanged(); });
  HandleNotification(CBN_SELCHANGE, kNetwork, [this] { OnNetworkChanged(); });
  HandleNotification(CBN_SELCHANGE, kField1, [this] { OnField1Changed(); });
  for (UINT id : {kBaudRate, kField2, kField3}) HandleNotification(CBN_SELCHANGE, id, [this] { OnControlChanged(); });
  HandleNotification(EN_CHANGE, kStation, [this] { OnControlChanged(); });
}

bool CInterfaceCardPage::InUse() const {
  CTableObj* owner = m_prop.GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

int CInterfaceCardPage::SelectedType() const { return SelectedValue(GetDlgItemAs<CComboBox>(kCardType), kCardKt); }
int CInterfaceCardPage::SelectedNetwork() const {
  return SelectedValue(GetDlgItemAs<CComboBox>(kNetwork), kNetworkDhPlus);
}

BOOL CInterfaceCardPage::OnInitDialog() {
  const BOOL result = CDriverPropertyPage::OnInitDialog();
  m_station.SubclassDlgItem(kStation, this);
  m_station.LimitText(2);
  ListItems types;
  for (CardType type : kTypeOrder) types.emplace_back(std::u16string(CardTypeName(type)), type);
  const S s = m_prop.Get();
  FillList(GetDlgItemAs<CComboBox>(kCardType), types, s.cardType);
  BuildLayout(SelectedType());
  return result;
}

void CInterfaceCardPage::ShowNetworks(int type, int network) {
  FillList(GetDlgItemAs<CComboBox>(kNetwork), NetworksOf(type), network);
}

void CInterfaceCardPage::SetStationMode(int network) {
  const bool dh485 = network == kNetworkDh485;
  SetDlgItemText(kStationLabel, PageText(dh485 ? strings::kStationDecimalLabel : strings::kStationOctalLabel));
  m_station.SetMode(dh485 ? CNumericEdit::kUnsigned : CNumericEdit::kOctal);
}

void CInterfaceCardPage::ShowBauds(int type, int network, int baud) {
  FillList(GetDlgItemAs<CComboBox>(kBaudRate), BaudsOf(type, network), baud);
}

void CInterfaceCardPage::ShowPktxChannels(int type, int instance, int channel) {
  if (PktxPresent(instance) == 0 || PktxdPresent(instance) != 0) {
    m_prop.DetectPktxCardAt(instance);
  }
  FillList(GetDlgItemAs<CComboBox>(kField2), HexRange(1, PktxChannelCount(type, instance), 1), channel);
}

void CInterfaceCardPage::BuildLayout(int type) {
  const S s = m_prop.Get();
  for (const Row& row : kRows) {
    SetDlgItemText(static_cast<int>(row.label), u"");
    if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(row.list))) list->ResetContent();
    for (UINT id : {row.label, row.list}) {
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
    }
  }
  ShowNetworks(type, s.network);
  const int network = SelectedNetwork();
  SetStationMode(network);
  m_station.SetValue(static_cast<unsigned long>(IsSstCard(type) && s.stationAddress == 0 ? 1 : s.stationAddress));
  ShowBauds(type, network, s.baudRate);
  auto row = [&](int index, UINT label, const ListItems& items, int value) {
    const Row& r = kRows[index];
    SetDlgItemText(static_cast<int>(r.label), PageText(label));
    FillList(GetDlgItemAs<CComboBox>(static_cast<int>(r.list)), items, value);
    for (UINT id : {r.label, r.list}) {
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_SHOW);
    }
  };
  switch (type) {
    case kCardKt:
    case kCardKtxd:
      row(0, strings::kFieldMemory, MemoryWindowsOf(type), s.memoryAddress);
      row(1, strings::kFieldInterrupt, InterruptsOf(type, false), s.interrupt);
      break;
    case kCardPktx:
    case kCardPktxd:
      row(0, strings::kFieldPciInstance, PciInstancesOf(type), s.pciCardInstance);
      row(1, strings::kFieldPktxChannel, {}, s.pktxChannel);
      ShowPktxChannels(type, SelectedValue(GetDlgItemAs<CComboBox>(kField1), 0), s.pktxChannel);
      break;
    case kCardPcmkb:
    case kCardSstPci:
      row(0, strings::kFieldPciInstance, PciInstancesOf(type), s.pciCardInstance);
      break;
    case kCardSstIsa:
      row(0, strings::kFieldMemory, MemoryWindowsOf(type), s.memoryAddress);
      row(1, strings::kFieldIoPort, IoPorts(), s.ioPort);
      row(2, strings::kFieldInterrupt, InterruptsOf(type, false), s.interrupt);
      break;
    default:
      break;
  }
  m_builtType = type;
}

void CInterfaceCardPage::OnTypeChanged() {
  BuildLayout(SelectedType());
  OnControlChanged();
}

void CInterfaceCardPage::OnNetworkChanged() {
  const int network = SelectedNetwork();
  SetStationMode(network);
  ShowBauds(SelectedType(), network, m_prop.GetBaudRate());
  OnControlChanged();
}

void CInterfaceCardPage::OnField1Changed() {
  const int type = SelectedType();
  if (IsPktxCard(type))
    ShowPktxChannels(type, SelectedValue(GetDlgItemAs<CComboBox>(kField1), 0), m_prop.GetPktxChannel());
  OnControlChanged();
}

// Every list back on the stored values.
void CInterfaceCardPage::ShowStored() {
  const S s = m_prop.Get();
  SelectValue(GetDlgItemAs<CComboBox>(kCardType), s.cardType);
  BuildLayout(s.cardType);
}

BOOL CInterfaceCardPage::OnSetActive() {
  const bool inUse = InUse();
  if (inUse) ShowStored();
  for (UINT id : {kCardType, kNetwork, kStation, kBaudRate, kField1, kField2, kField3}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(inUse ? FALSE : TRUE);
  }
  return CDriverPropertyPage::OnSetActive();
}

CInterfaceCardPage::Shown CInterfaceCardPage::Read() {
  Shown shown;
  S& s = shown.settings;
  s = m_prop.Get();
  s.cardType = SelectedType();
  const auto* field1 = GetDlgItemAs<CComboBox>(kField1);
  const auto* field2 = GetDlgItemAs<CComboBox>(kField2);
  const auto* field3 = GetDlgItemAs<CComboBox>(kField3);
  switch (s.cardType) {
    case kCardKt:
    case kCardKtxd:
      s.memoryAddress = SelectedValue(field1, s.memoryAddress);
      s.interrupt = SelectedValue(field2, s.interrupt);
      break;
    case kCardPktx:
    case kCardPktxd:
      s.pciCardInstance = SelectedValue(field1, s.pciCardInstance);
      s.pktxChannel = SelectedValue(field2, s.pktxChannel);
      break;
    case kCardSstPci:
    case kCardPcmkb:
      s.pciCardInstance = SelectedValue(field1, s.pciCardInstance);
      break;
    case kCardSstIsa:
      s.memoryAddress = SelectedValue(field1, s.memoryAddress);
      s.ioPort = SelectedValue(field2, s.ioPort);
      s.interrupt = SelectedValue(field3, s.interrupt);
      break;
    default:
      return shown;
  }
  s.network = SelectedNetwork();
  s.baudRate = SelectedValue(GetDlgItemAs<CComboBox>(kBaudRate), s.baudRate);
  s.stationAddress = static_cast<int>(m_station.GetValue());
  shown.valid = true;
  return shown;
}

BOOL CInterfaceCardPage::OnKillActive() {
  const Shown shown = Read();
  if (!shown.valid) return FALSE;
  const S& s = shown.settings;
  if (s.network == kNetworkDh485) {
    if (s.stationAddress < 0 || s.stationAddress > HighestStation(kNetworkDh485)) {
      FwMessageBox(strings::kStationRangeDecimal, 0, HighestStation(kNetworkDh485));
      return FALSE;
    }
  } else {
    const int lowest = IsSstCard(s.cardType) ? 1 : 0;
    if (s.stationAddress < lowest || s.stationAddress > HighestStation(kNetworkDhPlus)) {
      FwMessageBox(strings::kStationRangeOctal, 0, HighestStation(kNetworkDhPlus));
      return FALSE;
    }
  }
  return TRUE;
}

bool CInterfaceCardPage::StationFree(int station) {
  CTableObj* owner = m_prop.GetOwner();
  if (owner == nullptr || owner->GetType() != kRecordChannel) return true;
  auto* channel = static_cast<CChannel*>(owner);
  for (int i = 0;; ++i) {
    CDevice* device = channel->GetDevice(i);
    if (device == nullptr) return true;
    if (device->GetIntId() != station) continue;
    CString format = PageText(strings::kStationConflictsWithDevice);
    CString text;
    text.Format(static_cast<const WCHAR*>(format), station, device->GetName());
    if (CDriverModule* module = GetDriverModule()) module->MessageBox(text, nullptr, MB_OK | MB_ICONINFORMATION);
    return false;
  }
}

BOOL CInterfaceCardPage::OnApply() {
  const Shown shown = Read();
  if (shown.valid) Apply(shown);
  return TRUE;
}

void CInterfaceCardPage::Apply(const Shown& shown) {
  const S before = m_prop.Get();
  const S& s = shown.settings;
  const bool inUse = InUse();
  bool refused = false;
  auto refuse = [&] {
    if (!refused) FwMessageBox(nx::framework_strings::kPageInUse);
    refused = true;
  };
  bool changed = false;
  if (IsInitialized()) {
    if (!StationFree(s.stationAddress)) {
      m_station.SetValue(static_cast<unsigned long>(before.stationAddress));
    } else if (inUse && s.stationAddress != before.stationAddress) {
      refuse();
      m_station.SetValue(static_cast<unsigned long>(before.stationAddress));
    } else if (!inUse) {
      changed |= m_prop.SetStationAddress(s.stationAddress) != 0;
    }
    if (inUse) {
      const bool fieldsDiffer = s.cardType != before.cardType || s.network != before.network ||
                                s.baudRate != before.baudRate || s.memoryAddress != before.memoryAddress ||
                                s.interrupt != before.interrupt || s.pciCardInstance != before.pciCardInstance ||
                                s.pktxChannel != before.pktxChannel || s.ioPort != before.ioPort;
      if (fieldsDiffer) {
        refuse();
        ShowStored();
      }
    } else {
      changed |= m_prop.SetCardType(s.cardType) != 0;
      changed |= m_prop.SetNetwork(s.network) != 0;
      changed |= m_prop.SetBaudRate(s.baudRate) != 0;
      switch (m_prop.GetCardType()) {
        case kCardKt:
        case kCardKtxd:
          changed |= m_prop.SetMemoryAddress(s.memoryAddress) != 0;
          changed |= m_prop.SetInterrupt(s.interrupt) != 0;
          break;
        case kCardPktx:
        case kCardPktxd:
        case kCardPcmkb:
          changed |= m_prop.SetPciCardInstance(s.pciCardInstance) != 0;
          if (GetDlgItemAs<CComboBox>(kField2)->GetCurSel() >= 0) {
            changed |= m_prop.SetPktxChannel(s.pktxChannel) != 0;
          }
          break;
        case kCardSstPci:
          changed |= m_prop.SetPciCardInstance(s.pciCardInstance) != 0;
          break;
        case kCardSstIsa:
          changed |= m_prop.SetMemoryAddress(s.memoryAddress) != 0;
          changed |= m_prop.SetIOPort(s.ioPort) != 0;
          if (CheckPortConflict(m_prop) != 0) {
            SelectValue(GetDlgItemAs<CComboBox>(kField2), m_prop.GetIOPort());
            SetModifiedFlag(FALSE);
            return;
          }
          changed |= m_prop.SetInterrupt(s.interrupt) != 0;
          break;
        default:
          break;
      }
    }
  }
  SetModifiedFlag(FALSE);
  if (!changed) return;
  const MatchingChannels matching = CheckMatchingChannels(m_prop);
  if (matching.found && !matching.yes) {
    m_prop.Set(before);
    ShowStored();
    SetModifiedFlag(FALSE);
    return;
  }
  if (matching.found) ApplyToMatchingChannels(m_prop);
  m_prop.RegisterIsaBoard();
  m_prop.SetChanged();
}

}  // namespace nx::cardnet::pages
