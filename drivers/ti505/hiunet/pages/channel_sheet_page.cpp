#include "drivers/ti505/hiunet/pages/channel_sheet_page.h"

#include <iterator>

#include "drivers/ti505/hiunet/pages/macro_page.h"
#include "drivers/ti505/hiunet/pages/page_exchange.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"

namespace nx::ti505::tiway_pages {
namespace {

constexpr UINT kSheetPages[] = {kSheetAdapter, kSheetHiu, kSheetManager, kSheetChannelA, kSheetChannelB};

// What the Adapter and Network Manager pages last took, for the other pages' decisions; it lasts
// for the driver's life (the user interface's thread only).
struct SheetChoices {
  std::uint32_t adapterType = kAdapterUnilink;
  std::uint32_t hostConfiguration = kHostMhiu;
  bool managerOnDefaults = true;
  bool autoRedundantMedia = false;
};

SheetChoices& Shared() {
  static SheetChoices choices;
  return choices;
}

}  // namespace

CTiwaySheetPage::CTiwaySheetPage(CDriverPageEntry* entry, UINT templateId)
    : CDriverSettingsPage(entry, templateId, templateId, kChannelHelp),
      m_prop(*static_cast<CTiwayChannelProp*>(entry->customProp)),
      m_template(templateId) {
  ReloadSettings();
  ShareChoices();
  Member().SetModified(false);
  TrackChanges(
      {kUseDefaults, kAutoRedundantMedia, kAllowHiuDisconnect, kDipSwitches, kChannelBAvailable, kTimeoutDefaults},
      {kMaximumSecondaryAddress, kNetworkAddress, kPollDelay, kPollPeriod, kMaximumPollTime, kCtsWait, kTransmitDelay,
       kRtsCtsDelay, kSecondaryTurnAround},
      {kAdapterType, kHostConfiguration, kMacroStorage, kHiuBuffers, kChannelRetries, kModemOperation, kDuplexing,
       kEncoding, kBaudRate});
  for (const UINT box : {kUseDefaults, kDipSwitches, kTimeoutDefaults}) {
    HandleNotification(BN_CLICKED, box, [this] { ApplyControlRules(); });
  }
  for (const UINT list : {kAdapterType, kHostConfiguration}) {
    HandleNotification(CBN_SELCHANGE, list, [this] { ApplyControlRules(); });
  }
}

BOOL CTiwaySheetPage::OnInitDialog() {
  FillChannelControls(*this);
  return CDriverSettingsPage::OnInitDialog();
}

BOOL CTiwaySheetPage::OnKillActive() {
  if (!CDriverSettingsPage::OnKillActive()) return FALSE;
  ShareChoices();
  return TRUE;
}

void CTiwaySheetPage::ShareChoices() const {
  if (m_template == kSheetAdapter) {
    Shared().adapterType = m_adapter.adapterType;
    Shared().hostConfiguration = m_adapter.hostConfiguration;
  } else if (m_template == kSheetManager) {
    Shared().managerOnDefaults = m_manager.useDefaultConfiguration != 0;
    Shared().autoRedundantMedia = m_manager.enableAutoRedundantMedia != 0;
  }
}

bool CTiwaySheetPage::Enabled() const {
  const SheetChoices& c = Shared();
  const bool unilink = c.adapterType == kAdapterUnilink;
  const bool mhiu = unilink && IsMhiuMode(c.hostConfiguration);
  switch (m_template) {
    case kSheetHiu:
      return unilink;
    case kSheetManager:
      return mhiu;
    case kSheetChannelA:
      return mhiu && !c.managerOnDefaults;
    case kSheetChannelB:
      return mhiu && !c.managerOnDefaults && c.autoRedundantMedia;
    default:
      return true;
  }
}

void CTiwaySheetPage::DoDataExchange(CDataExchange* dx) {
  switch (m_template) {
    case kSheetAdapter:
      Index(dx, kAdapterType, m_adapter.adapterType);
      Index(dx, kHostConfiguration, m_adapter.hostConfiguration);
      Index(dx, kMacroStorage, m_adapter.macroStorage);
      Number(dx, kMaximumSecondaryAddress, m_adapter.maximumSecondaryAddress, 1, 254);
      Number(dx, kNetworkAddress, m_adapter.networkAddress, 1, 254);
      break;
    case kSheetHiu:
      Check(dx, kUseDefaults, m_hiu.useDefaultConfiguration);
      Line(dx, m_hiu);
      Check(dx, kTimeoutDefaults, m_hiu.useDefaultTimeouts);
      Number(dx, kCtsWait, m_hiu.ctsWait, 0, 1000);
      Number(dx, kTransmitDelay, m_hiu.transmitDelay, 0, 1000);
      break;
    case kSheetManager:
      Check(dx, kUseDefaults, m_manager.useDefaultConfiguration);
      Check(dx, kAutoRedundantMedia, m_manager.enableAutoRedundantMedia);
      Check(dx, kAllowHiuDisconnect, m_manager.allowHiusToIssueDisconnect);
      Index(dx, kHiuBuffers, m_manager.buffersForHiusDetected);
      Check(dx, kTimeoutDefaults, m_manager.useDefaultTimeouts);
      Number(dx, kPollDelay, m_manager.pollDelay, 0, 5000);
      Number(dx, kPollPeriod, m_manager.pollPeriod, 0, 5000);
      Number(dx, kMaximumPollTime, m_manager.maximumPollTime, 0, 40000);
      Index(dx, kChannelRetries, m_manager.channelRetries);
      break;
    default:
      Line(dx, m_channel);
      if (m_template == kSheetChannelB) Check(dx, kChannelBAvailable, m_channel.channelBAvailable);
      Check(dx, kTimeoutDefaults, m_channel.useDefaultTimeouts);
      Number(dx, kRtsCtsDelay, m_channel.rtsCtsDelay, 0, 1000);
      Number(dx, kTransmitDelay, m_channel.transmitDelay, 0, 1000);
      Number(dx, kSecondaryTurnAround, m_channel.secondaryTurnAround, 1, 5000);
      break;
  }
}

CCustomProp& CTiwaySheetPage::Member() {
  switch (m_template) {
    case kSheetAdapter:
      return m_prop.Adapter();
    case kSheetHiu:
      return m_prop.Hiu();
    case kSheetManager:
      return m_prop.NetworkManager();
    case kSheetChannelA:
      return m_prop.ChannelA();
    default:
      return m_prop.ChannelB();
  }
}

void CTiwaySheetPage::ReloadSettings() {
  m_adapter = m_prop.Adapter().Get();
  m_hiu = m_prop.Hiu().Get();
  m_manager = m_prop.NetworkManager().Get();
  m_channel = m_template == kSheetChannelB ? m_prop.ChannelB().Get() : m_prop.ChannelA().Get();
}

void CTiwaySheetPage::StoreSettings() {
  switch (m_template) {
    case kSheetAdapter:
      m_prop.Adapter().Set(m_adapter);
      break;
    case kSheetHiu:
      m_prop.Hiu().Set(m_hiu);
      break;
    case kSheetManager:
      m_prop.NetworkManager().Set(m_manager);
      break;
    case kSheetChannelA:
      m_prop.ChannelA().Set(m_channel);
      break;
    default:
      m_prop.ChannelB().Set(m_channel);
      break;
  }
}

void CTiwaySheetPage::ApplyControlRules() {
  const bool page = Enabled();
  const auto checked = [this](UINT id) { return IsDlgButtonChecked(Id(id)) == BST_CHECKED; };
  const auto enable = [this, page](std::initializer_list<UINT> ids, bool on) {
    for (const UINT id : ids) EnableControl(id, page && on);
  };
  switch (m_template) {
    case kSheetAdapter: {
      auto* type = GetDlgItemAs<CComboBox>(Id(kAdapterType));
      auto* host = GetDlgItemAs<CComboBox>(Id(kHostConfiguration));
      const bool unilink = type != nullptr && type->GetCurSel() == static_cast<int>(kAdapterUnilink);
      const bool mhiu = host != nullptr && IsMhiuMode(static_cast<std::uint32_t>(host->GetCurSel()));
      enable({kHostConfiguration, kMacroStorage}, unilink);
      enable({kMaximumSecondaryAddress}, unilink && mhiu);
      enable({kNetworkAddress}, unilink && !mhiu);
      break;
    }
    case kSheetHiu: {
      const bool configured = !checked(kUseDefaults);
      enable({kUseDefaults}, true);
      enable({kDipSwitches, kTimeoutDefaults}, configured);
      enable({kModemOperation, kDuplexing, kEncoding, kBaudRate}, configured && !checked(kDipSwitches));
      enable({kCtsWait, kTransmitDelay}, configured && !checked(kTimeoutDefaults));
      break;
    }
    case kSheetManager: {
      const bool configured = !checked(kUseDefaults);
      enable({kUseDefaults}, true);
      enable({kAutoRedundantMedia, kAllowHiuDisconnect, kHiuBuffers, kTimeoutDefaults}, configured);
      enable({kPollDelay, kPollPeriod, kMaximumPollTime, kChannelRetries}, configured && !checked(kTimeoutDefaults));
      break;
    }
    default:
      enable({kDipSwitches, kTimeoutDefaults, kChannelBAvailable}, true);
      enable({kModemOperation, kDuplexing, kEncoding, kBaudRate}, !checked(kDipSwitches));
      enable({kRtsCtsDelay, kTransmitDelay, kSecondaryTurnAround}, !checked(kTimeoutDefaults));
      break;
  }
}

int AssignChannelSheetPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->wizard != 0 || dynamic_cast<CTiwayChannelProp*>(entry->customProp) == nullptr ||
      entry->index < 0 || entry->index > static_cast<LONG>(std::size(kSheetPages))) {
    return 0;
  }
  if (entry->index == static_cast<LONG>(std::size(kSheetPages))) return NewMacroPage(entry, kSheetMacros) ? 1 : 0;
  // The page stores itself in the entry.
  new CTiwaySheetPage(entry, kSheetPages[entry->index]);
  return 1;
}

}  // namespace nx::ti505::tiway_pages
