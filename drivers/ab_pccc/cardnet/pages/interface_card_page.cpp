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
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace nx::cardnet::pages {
namespace {

using S = CardChannelSettings;
using Items = std::vector<std::pair<std::u16string, int>>;

constexpr CardType kTypeOrder[] = {kCardKt, kCardKtxd, kCardPktx, kCardPktxd, kCardPcmkb, kCardSstIsa, kCardSstPci};
constexpr int kIsaInterrupts[] = {kNoInterrupt, 3, 4, 5, 7};

struct Row {
  UINT label;
  UINT list;
};
constexpr Row kRows[] = {{kField1Label, kField1}, {kField2Label, kField2}, {kField3Label, kField3}};

std::u16string Hex(int value) {
  CString text;
  text.Format(u"%X", value);
  return std::u16string(std::u16string_view(text));
}

Items ValueRange(int first, int last, int step) {
  Items items;
  for (int v = first; v <= last; v += step) items.emplace_back(Hex(v), v);
  return items;
}

Items MemoryWindows(int type) {
  return type == kCardSstIsa ? ValueRange(0xA0000, 0xF8000, 0x4000) : ValueRange(0xA0000, 0xEF000, 0x1000);
}

Items IoPorts() {
  Items items = ValueRange(0x200, 0x2F8, 8);
  const Items high = ValueRange(0x600, 0x6F8, 8);
  items.insert(items.end(), high.begin(), high.end());
  return items;
}

Items IsaInterrupts() {
  Items items;
  for (int irq : kIsaInterrupts) items.emplace_back(InterruptName(irq), irq);
  return items;
}

Items Instances(int type) { return ValueRange(0, type == kCardSstPci ? 0 : 3, 1); }

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Fills the list and selects the entry of `value`, or the first.
void Fill(CComboBox* list, const Items& items, int value) {
  if (list == nullptr) return;
  list->ResetContent();
  int selected = 0;
  for (const auto& [text, data] : items) {
    const int at = list->AddString(text.c_str());
    list->SetItemData(at, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(data)));
    if (data == value) selected = at;
  }
  list->SetCurSel(items.empty() ? -1 : selected);
}

void Select(CComboBox* list, int value) {
  if (list == nullptr) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (static_cast<int>(static_cast<std::uint32_t>(list->GetItemData(i))) == value) {
      list->SetCurSel(i);
      return;
    }
  }
  list->SetCurSel(list->GetCount() > 0 ? 0 : -1);
}

int Data(const CComboBox* list, int absent) {
  if (list == nullptr || list->GetCurSel() < 0) return absent;
  return static_cast<int>(static_cast<std::uint32_t>(list->GetItemData(list->GetCurSel())));
}

}  // namespace

CInterfaceCardPage::CInterfaceCardPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kInterfaceCardProperty, kInterfaceCardProperty, kChannelHelp),
      prop_(*static_cast<CCardChannelProp*>(entry->customProp)),
      station_(CNumericEdit::kOctal) {
  HandleNotification(CBN_SELCHANGE, kCardType, [this] { OnTypeChanged(); });
  HandleNotification(CBN_SELCHANGE, kNetwork, [this] { OnNetworkChanged(); });
  HandleNotification(CBN_SELCHANGE, kField1, [this] { OnField1Changed(); });
  for (UINT id : {kBaudRate, kField2, kField3}) HandleNotification(CBN_SELCHANGE, id, [this] { OnControlChanged(); });
  HandleNotification(EN_CHANGE, kStation, [this] { OnControlChanged(); });
}

bool CInterfaceCardPage::InUse() const {
  CTableObj* owner = prop_.GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

int CInterfaceCardPage::SelectedType() const { return Data(GetDlgItemAs<CComboBox>(kCardType), kCardKt); }
int CInterfaceCardPage::SelectedNetwork() const { return Data(GetDlgItemAs<CComboBox>(kNetwork), kNetworkDhPlus); }

BOOL CInterfaceCardPage::OnInitDialog() {
  const BOOL result = CDriverPropertyPage::OnInitDialog();
  station_.SubclassDlgItem(kStation, this);
  station_.LimitText(2);
  Items types;
  for (CardType type : kTypeOrder) types.emplace_back(std::u16string(CardTypeName(type)), type);
  const S s = prop_.Get();
  Fill(GetDlgItemAs<CComboBox>(kCardType), types, s.cardType);
  BuildLayout(SelectedType());
  return result;
}

void CInterfaceCardPage::ShowNetworks(int type, int network) {
  const CardInfo* card = FindCard(type);
  Items networks{{u"DH+", kNetworkDhPlus}};
  if (card != nullptr && card->dh485) networks.emplace_back(u"DH-485", kNetworkDh485);
  Fill(GetDlgItemAs<CComboBox>(kNetwork), networks, network);
}

void CInterfaceCardPage::SetStationMode(int network) {
  const bool dh485 = network == kNetworkDh485;
  SetDlgItemText(kStationLabel, Text(dh485 ? strings::kStationDecimalLabel : strings::kStationOctalLabel));
  station_.SetMode(dh485 ? CNumericEdit::kUnsigned : CNumericEdit::kOctal);
}

void CInterfaceCardPage::ShowBauds(int type, int network, int baud) {
  Items bauds;
  if (network == kNetworkDh485) {
    for (int i = kFirstDh485Baud; i < kBaudCount; ++i) bauds.emplace_back(std::u16string(BaudRateName(i)), i);
  } else {
    const int last = type == kCardKt ? 0 : kFirstDh485Baud - 1;
    for (int i = 0; i <= last; ++i) bauds.emplace_back(std::u16string(BaudRateName(i)), i);
  }
  Fill(GetDlgItemAs<CComboBox>(kBaudRate), bauds, baud);
}

void CInterfaceCardPage::ShowPktxChannels(int type, int instance, int channel) {
  if (PktxPresent(instance) == 0 || PktxdPresent(instance) != 0) {
    prop_.DetectPktxCardAt(instance);
  }
  int count = type == kCardPktx ? PktxPresent(instance) : PktxdPresent(instance);
  if (count == 0) count = 1;
  Fill(GetDlgItemAs<CComboBox>(kField2), ValueRange(1, count, 1), channel);
}

void CInterfaceCardPage::BuildLayout(int type) {
  const S s = prop_.Get();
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
  station_.SetValue(static_cast<unsigned long>(IsSstCard(type) && s.stationAddress == 0 ? 1 : s.stationAddress));
  ShowBauds(type, network, s.baudRate);
  auto row = [&](int index, UINT label, const Items& items, int value) {
    const Row& r = kRows[index];
    SetDlgItemText(static_cast<int>(r.label), Text(label));
    Fill(GetDlgItemAs<CComboBox>(static_cast<int>(r.list)), items, value);
    for (UINT id : {r.label, r.list}) {
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_SHOW);
    }
  };
  switch (type) {
    case kCardKt:
    case kCardKtxd:
      row(0, strings::kFieldMemory, MemoryWindows(type), s.memoryAddress);
      row(1, strings::kFieldInterrupt, IsaInterrupts(), s.interrupt);
      break;
    case kCardPktx:
    case kCardPktxd:
      row(0, strings::kFieldPciInstance, Instances(type), s.pciCardInstance);
      row(1, strings::kFieldPktxChannel, {}, s.pktxChannel);
      ShowPktxChannels(type, Data(GetDlgItemAs<CComboBox>(kField1), 0), s.pktxChannel);
      break;
    case kCardPcmkb:
    case kCardSstPci:
      row(0, strings::kFieldPciInstance, Instances(type), s.pciCardInstance);
      break;
    case kCardSstIsa:
      row(0, strings::kFieldMemory, MemoryWindows(type), s.memoryAddress);
      row(1, strings::kFieldIoPort, IoPorts(), s.ioPort);
      row(2, strings::kFieldInterrupt, IsaInterrupts(), s.interrupt);
      break;
    default:
      break;
  }
  builtType_ = type;
}

void CInterfaceCardPage::OnTypeChanged() {
  BuildLayout(SelectedType());
  OnControlChanged();
}

void CInterfaceCardPage::OnNetworkChanged() {
  const int network = SelectedNetwork();
  SetStationMode(network);
  ShowBauds(SelectedType(), network, prop_.GetBaudRate());
  OnControlChanged();
}

void CInterfaceCardPage::OnField1Changed() {
  const int type = SelectedType();
  if (IsPktxCard(type)) ShowPktxChannels(type, Data(GetDlgItemAs<CComboBox>(kField1), 0), prop_.GetPktxChannel());
  OnControlChanged();
}

// Every list back on the stored values.
void CInterfaceCardPage::ShowStored() {
  const S s = prop_.Get();
  Select(GetDlgItemAs<CComboBox>(kCardType), s.cardType);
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
  s = prop_.Get();
  s.cardType = SelectedType();
  const auto* field1 = GetDlgItemAs<CComboBox>(kField1);
  const auto* field2 = GetDlgItemAs<CComboBox>(kField2);
  const auto* field3 = GetDlgItemAs<CComboBox>(kField3);
  switch (s.cardType) {
    case kCardKt:
    case kCardKtxd:
      s.memoryAddress = Data(field1, s.memoryAddress);
      s.interrupt = Data(field2, s.interrupt);
      break;
    case kCardPktx:
    case kCardPktxd:
      s.pciCardInstance = Data(field1, s.pciCardInstance);
      s.pktxChannel = Data(field2, s.pktxChannel);
      break;
    case kCardSstPci:
    case kCardPcmkb:
      s.pciCardInstance = Data(field1, s.pciCardInstance);
      break;
    case kCardSstIsa:
      s.memoryAddress = Data(field1, s.memoryAddress);
      s.ioPort = Data(field2, s.ioPort);
      s.interrupt = Data(field3, s.interrupt);
      break;
    default:
      return shown;
  }
  s.network = SelectedNetwork();
  s.baudRate = Data(GetDlgItemAs<CComboBox>(kBaudRate), s.baudRate);
  s.stationAddress = static_cast<int>(station_.GetValue());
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
  CTableObj* owner = prop_.GetOwner();
  if (owner == nullptr || owner->GetType() != kRecordChannel) return true;
  auto* channel = static_cast<CChannel*>(owner);
  for (int i = 0;; ++i) {
    CDevice* device = channel->GetDevice(i);
    if (device == nullptr) return true;
    if (device->GetIntId() != station) continue;
    CString format = Text(strings::kStationConflictsWithDevice);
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
  const S before = prop_.Get();
  const S& s = shown.settings;
  const bool inUse = InUse();
  bool refused = false;
  auto refuse = [&] {
    if (!refused) FwMessageBox(framework_strings::kPageInUse);
    refused = true;
  };
  bool changed = false;
  if (IsInitialized()) {
    if (!StationFree(s.stationAddress)) {
      station_.SetValue(static_cast<unsigned long>(before.stationAddress));
    } else if (inUse && s.stationAddress != before.stationAddress) {
      refuse();
      station_.SetValue(static_cast<unsigned long>(before.stationAddress));
    } else if (!inUse) {
      changed |= prop_.SetStationAddress(s.stationAddress) != 0;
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
      changed |= prop_.SetCardType(s.cardType) != 0;
      changed |= prop_.SetNetwork(s.network) != 0;
      changed |= prop_.SetBaudRate(s.baudRate) != 0;
      switch (prop_.GetCardType()) {
        case kCardKt:
        case kCardKtxd:
          changed |= prop_.SetMemoryAddress(s.memoryAddress) != 0;
          changed |= prop_.SetInterrupt(s.interrupt) != 0;
          break;
        case kCardPktx:
        case kCardPktxd:
        case kCardPcmkb:
          changed |= prop_.SetPciCardInstance(s.pciCardInstance) != 0;
          if (GetDlgItemAs<CComboBox>(kField2)->GetCurSel() >= 0) {
            changed |= prop_.SetPktxChannel(s.pktxChannel) != 0;
          }
          break;
        case kCardSstPci:
          changed |= prop_.SetPciCardInstance(s.pciCardInstance) != 0;
          break;
        case kCardSstIsa:
          changed |= prop_.SetMemoryAddress(s.memoryAddress) != 0;
          changed |= prop_.SetIOPort(s.ioPort) != 0;
          if (CheckPortConflict(prop_) != 0) {
            Select(GetDlgItemAs<CComboBox>(kField2), prop_.GetIOPort());
            SetModifiedFlag(FALSE);
            return;
          }
          changed |= prop_.SetInterrupt(s.interrupt) != 0;
          break;
        default:
          break;
      }
    }
  }
  SetModifiedFlag(FALSE);
  if (!changed) return;
  const MatchingChannels matching = CheckMatchingChannels(prop_);
  if (matching.found && !matching.yes) {
    prop_.Set(before);
    ShowStored();
    SetModifiedFlag(FALSE);
    return;
  }
  if (matching.found) ApplyToMatchingChannels(prop_);
  prop_.RegisterIsaBoard();
  prop_.SetChanged();
}

}  // namespace nx::cardnet::pages
