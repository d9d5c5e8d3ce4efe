#include "drivers/ab_pccc/cardnet/pages/channel_wizard.h"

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
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"

namespace nx::cardnet::pages {
namespace {

constexpr UINT kTemplates[] = {kWizardType,   kWizardNetwork,   kWizardStation,     kWizardBaud,        kWizardMemory,
                               kWizardIoPort, kWizardInterrupt, kWizardPciInstance, kWizardPktxChannel, kWizardEnd};
constexpr UINT kLists[] = {kWizardTypeList,
                           kWizardNetworkList,
                           0,
                           kWizardBaudList,
                           kWizardMemoryList,
                           kWizardIoPortList,
                           kWizardInterruptList,
                           kWizardPciInstanceList,
                           kWizardPktxChannelList,
                           0};

enum Index { kType, kNetworkPage, kStationPage, kBaud, kMemory, kIoPort, kInterrupt, kPciInstance, kPktxChannel, kEnd };

constexpr nx::cardnet::CardType kTypeOrder[] = {kCardKt,    kCardKtxd,   kCardPktx,  kCardPktxd,
                                                kCardPcmkb, kCardSstIsa, kCardSstPci};

bool Isa(int type) { return IsIsaCard(type); }

}  // namespace

CCardWizardPage::CCardWizardPage(CDriverPageEntry* entry, int index)
    : CDriverPropertyPage(entry, kTemplates[index], kTemplates[index], kChannelHelp),
      m_prop(*static_cast<CCardChannelProp*>(entry->customProp)),
      m_index(index) {}

BOOL CCardWizardPage::OnInitDialog() {
  const BOOL result = CDriverPropertyPage::OnInitDialog();
  if (m_index == kStationPage) {
    m_station.SubclassDlgItem(kWizardStationEdit, this);
    m_station.LimitText(2);
  }
  return result;
}

void CCardWizardPage::Build() {
  const int type = CardType();
  const CardChannelSettings s = m_prop.Get();
  auto* list = kLists[m_index] != 0 ? GetDlgItemAs<CComboBox>(static_cast<int>(kLists[m_index])) : nullptr;
  switch (m_index) {
    case kType: {
      ListItems types;
      for (nx::cardnet::CardType t : kTypeOrder) types.emplace_back(std::u16string(CardTypeName(t)), t);
      if (!m_built) FillList(list, types, s.cardType);
      break;
    }
    case kNetworkPage:
      FillList(list, NetworksOf(type), s.network);
      break;
    case kStationPage: {
      const bool dh485 = s.network == kNetworkDh485;
      SetDlgItemText(kWizardStationLabel,
                     PageText(dh485 ? strings::kStationDecimalLabel : strings::kStationOctalLabel));
      m_station.SetMode(dh485 ? CNumericEdit::kUnsigned : CNumericEdit::kOctal);
      m_station.SetValue(static_cast<unsigned long>(IsSstCard(type) && s.stationAddress == 0 ? 1 : s.stationAddress));
      break;
    }
    case kBaud:
      FillList(list, BaudsOf(type, s.network), s.baudRate);
      break;
    case kMemory:
      if (!m_built) FillList(list, MemoryWindowsOf(type), type == kCardSstIsa ? 0xA0000 : 0xD4000);
      break;
    case kIoPort:
      if (!m_built) FillList(list, IoPorts(), 0x200);
      break;
    case kInterrupt:
      if (!m_built) FillList(list, InterruptsOf(type, true), kNoInterrupt);
      break;
    case kPciInstance:
      if (!m_built) FillList(list, PciInstancesOf(type), 0);
      break;
    case kPktxChannel:
      if (PktxPresent(s.pciCardInstance) == 0 || PktxdPresent(s.pciCardInstance) == 0) m_prop.DetectPktxCard();
      FillList(list, HexRange(1, PktxChannelCount(type, s.pciCardInstance), 1), 1);
      break;
    default:
      break;
  }
  m_built = true;
}

BOOL CCardWizardPage::OnSetActive() {
  const BOOL result = CDriverPropertyPage::OnSetActive();
  auto* sheet = dynamic_cast<CPropertySheet*>(GetParent());
  if (m_index == kEnd) {
    // The press is posted: the sheet is still changing pages while this page activates.
    if (sheet != nullptr) sheet->PostMessage(PSM_PRESSBUTTON, PSBTN_BACK);
    return result;
  }
  if (sheet != nullptr) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  Build();
  return result;
}

bool CCardWizardPage::Store() {
  const auto* list = kLists[m_index] != 0 ? GetDlgItemAs<CComboBox>(static_cast<int>(kLists[m_index])) : nullptr;
  switch (m_index) {
    case kType:
      m_prop.SetCardType(SelectedValue(list, kCardKt));
      return true;
    case kNetworkPage:
      m_prop.SetNetwork(SelectedValue(list, kNetworkDhPlus));
      if (CardType() == kCardSstPci) m_prop.SetInterrupt(kNoInterrupt);
      return true;
    case kStationPage: {
      if (!UpdateData(TRUE)) return false;
      const int station = static_cast<int>(m_stationValue);
      CTableObj* owner = m_prop.GetOwner();
      if (owner != nullptr && owner->GetType() == kRecordChannel) {
        auto* channel = static_cast<CChannel*>(owner);
        for (int i = 0; CDevice* device = channel->GetDevice(i); ++i) {
          if (device->GetIntId() != station) continue;
          CString text;
          text.Format(static_cast<const WCHAR*>(PageText(strings::kStationConflictsWithDevice)), station,
                      device->GetName());
          if (CDriverModule* module = GetDriverModule()) module->MessageBox(text, nullptr, MB_OK | MB_ICONINFORMATION);
          m_station.SetValue(static_cast<unsigned long>(m_prop.GetStationAddress()));
          return false;
        }
      }
      m_prop.SetStationAddress(station);
      return true;
    }
    case kBaud:
      m_prop.SetBaudRate(SelectedValue(list, 0));
      return true;
    case kMemory:
      m_prop.SetMemoryAddress(SelectedValue(list, m_prop.GetMemoryAddress()));
      return true;
    case kIoPort:
      m_prop.SetIOPort(SelectedValue(list, m_prop.GetIOPort()));
      return true;
    case kInterrupt:
      m_prop.SetInterrupt(SelectedValue(list, kNoInterrupt));
      if (Isa(CardType())) m_prop.RegisterIsaBoard();
      return true;
    case kPciInstance:
      m_prop.SetPciCardInstance(SelectedValue(list, 0));
      return true;
    case kPktxChannel:
      m_prop.SetPktxChannel(SelectedValue(list, 1));
      return true;
    default:
      return true;
  }
}

void CCardWizardPage::DoDataExchange(CDataExchange* dx) {
  if (m_index != kStationPage || !dx->m_bSaveAndValidate) return;
  const int network = m_prop.GetNetwork();
  const UINT lowest = network == kNetworkDhPlus && IsSstCard(CardType()) ? 1 : 0;
  DDX_Text(dx, static_cast<int>(kWizardStationEdit), m_stationValue);
  DDV_MinMaxUInt(dx, m_stationValue, lowest, static_cast<UINT>(HighestStation(network)));
}

BOOL CCardWizardPage::OnKillActive() {
  // The pages whose value is taken on Next store it there.
  if (m_index == kIoPort || m_index == kInterrupt || m_index == kPciInstance || m_index == kPktxChannel) return TRUE;
  return Store() ? TRUE : FALSE;
}

bool CCardWizardPage::MatchingChannelsAgree() {
  const MatchingChannels matching = CheckMatchingChannels(m_prop);
  if (matching.found && !matching.yes) return false;
  if (matching.found) ApplyToMatchingChannels(m_prop);
  return true;
}

LRESULT CCardWizardPage::OnWizardBack() {
  const int type = CardType();
  switch (m_index) {
    case kType:
      return static_cast<LRESULT>(Entry().previousTemplate);
    case kMemory:
      return kWizardBaud;
    case kIoPort:
      return kWizardMemory;
    case kInterrupt:
      return type == kCardSstIsa ? kWizardIoPort : kWizardMemory;
    case kPciInstance:
      return kWizardBaud;
    case kPktxChannel:
      return kWizardPciInstance;
    case kEnd:
      if (Isa(type)) return kWizardInterrupt;
      return IsPktxCard(type) ? kWizardPktxChannel : kWizardPciInstance;
    default:
      return static_cast<LRESULT>(kTemplates[m_index - 1]);
  }
}

LRESULT CCardWizardPage::OnWizardNext() {
  const int type = CardType();
  const auto after = static_cast<LRESULT>(Entry().nextTemplate);
  switch (m_index) {
    case kType:
    case kNetworkPage:
      return static_cast<LRESULT>(kTemplates[m_index + 1]);
    case kStationPage:
      return kWizardBaud;
    case kBaud:
      return Isa(type) ? kWizardMemory : kWizardPciInstance;
    case kMemory:
      return type == kCardSstIsa ? kWizardIoPort : kWizardInterrupt;
    case kIoPort:
      Store();
      return CheckPortConflict(m_prop) != 0 ? -1 : kWizardInterrupt;
    case kInterrupt:
      Store();
      if ((type == kCardKtxd || type == kCardSstIsa) && !MatchingChannelsAgree()) return -1;
      return after;
    case kPciInstance:
      Store();
      if ((type == kCardSstPci || type == kCardPcmkb) && !MatchingChannelsAgree()) return -1;
      return IsPktxCard(type) ? kWizardPktxChannel : after;
    case kPktxChannel:
      Store();
      return MatchingChannelsAgree() ? after : -1;
    default:
      return after;
  }
}

bool AssignChannelWizardPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->wizard == 0 || entry->index < 0 || entry->index > kEnd) return false;
  auto* prop = dynamic_cast<CCardChannelProp*>(entry->customProp);
  if (prop == nullptr) return false;
  if (entry->index == kType) prop->RegisterPciBoardsOnLegacySystem();
  new CCardWizardPage(entry, static_cast<int>(entry->index));  // the page stores itself in the entry
  return true;
}

}  // namespace nx::cardnet::pages
