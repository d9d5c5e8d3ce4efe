#include "drivers/ti505/hiunet/pages/channel_wizard_page.h"

#include <iterator>

#include "drivers/ti505/hiunet/pages/macro_page.h"
#include "drivers/ti505/hiunet/pages/page_exchange.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"

namespace nx::ti505::tiway_pages {
namespace {

void ChannelTimeouts(CDataExchange* dx, TiwayChannelSettings& s) {
  Check(dx, kUseDefaults, s.useDefaultTimeouts);
  Number(dx, kRtsCtsDelay, s.rtsCtsDelay, 0, 1000);
  Number(dx, kTransmitDelay, s.transmitDelay, 0, 1000);
  Number(dx, kSecondaryTurnAround, s.secondaryTurnAround, 1, 5000);
}

bool Has(UINT templateId, std::initializer_list<UINT> pages) {
  for (const UINT page : pages) {
    if (page == templateId) return true;
  }
  return false;
}

}  // namespace

CTiwayWizardPage::CTiwayWizardPage(CDriverPageEntry* entry, UINT templateId)
    : CDriverSettingsPage(entry, templateId, templateId, kChannelHelp),
      m_prop(*static_cast<CTiwayChannelProp*>(entry->customProp)),
      m_template(templateId) {
  ReloadSettings();
  TrackChanges({kUseDefaults, kAutoRedundantMedia, kAllowHiuDisconnect, kDipSwitches, kChannelBAvailable},
               {kMaximumSecondaryAddress, kNetworkAddress, kPollDelay, kPollPeriod, kMaximumPollTime, kCtsWait,
                kTransmitDelay, kRtsCtsDelay, kSecondaryTurnAround},
               {kAdapterType, kHostConfiguration, kMacroStorage, kHiuBuffers, kChannelRetries, kModemOperation,
                kDuplexing, kEncoding, kBaudRate});
  for (const UINT box : {kUseDefaults, kDipSwitches})
    HandleNotification(BN_CLICKED, box, [this] { ApplyControlRules(); });
  HandleNotification(CBN_SELCHANGE, kAdapterType, [this] { ApplyControlRules(); });
}

BOOL CTiwayWizardPage::OnInitDialog() {
  FillChannelControls(*this);
  return CDriverSettingsPage::OnInitDialog();
}

// The last page is never shown: the sheet passes over it in the direction of travel, so that Back
// from the server's next page lands on the link macro page, or, for a TIWAY1 adapter (whose
// wizard has no other page of its own), on the first page.
BOOL CTiwayWizardPage::OnSetActive() {
  if (m_template == kWizardDummy) return FALSE;
  if (m_template != kWizardAdapter && m_prop.Adapter().Value(&TiwayAdapterSettings::adapterType) == kAdapterTiway1) {
    return FALSE;
  }
  return CDriverSettingsPage::OnSetActive();
}

LRESULT CTiwayWizardPage::Target(UINT page, bool forward) const {
  if (page != kServerPage) return static_cast<LRESULT>(page);
  return static_cast<LRESULT>(forward ? Entry().nextTemplate : Entry().previousTemplate);
}

WizardChoices CTiwayWizardPage::Choices() const {
  return {.adapterType = m_shown.adapter.adapterType,
          .hostConfiguration = m_shown.adapter.hostConfiguration,
          .managerOnDefaults = m_shown.manager.useDefaultConfiguration != 0,
          .autoRedundantMedia = m_shown.manager.enableAutoRedundantMedia != 0,
          .hiuOnDefaults = m_shown.hiu.useDefaultConfiguration != 0};
}

LRESULT CTiwayWizardPage::OnWizardBack() { return Target(WizardBack(m_template, Choices()), false); }

LRESULT CTiwayWizardPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return Target(WizardNext(m_template, Choices()), true);
}

void CTiwayWizardPage::DoDataExchange(CDataExchange* dx) {
  TiwayWizardSettings& s = m_shown;
  switch (m_template) {
    case kWizardAdapter:
      Index(dx, kAdapterType, s.adapter.adapterType);
      Index(dx, kHostConfiguration, s.adapter.hostConfiguration);
      Index(dx, kMacroStorage, s.adapter.macroStorage);
      break;
    case kWizardHiu:
      Number(dx, kNetworkAddress, s.adapter.networkAddress, 1, 254);
      break;
    case kWizardMhiu:
      Number(dx, kMaximumSecondaryAddress, s.adapter.maximumSecondaryAddress, 1, 254);
      break;
    case kWizardManager:
      Check(dx, kUseDefaults, s.manager.useDefaultConfiguration);
      break;
    case kWizardManagerParameters:
      Check(dx, kAutoRedundantMedia, s.manager.enableAutoRedundantMedia);
      Check(dx, kAllowHiuDisconnect, s.manager.allowHiusToIssueDisconnect);
      Index(dx, kHiuBuffers, s.manager.buffersForHiusDetected);
      break;
    case kWizardManagerTimeouts:
      Check(dx, kUseDefaults, s.manager.useDefaultTimeouts);
      Number(dx, kPollDelay, s.manager.pollDelay, 0, 5000);
      Number(dx, kPollPeriod, s.manager.pollPeriod, 0, 5000);
      Number(dx, kMaximumPollTime, s.manager.maximumPollTime, 0, 40000);
      Index(dx, kChannelRetries, s.manager.channelRetries);
      break;
    case kWizardChannelA:
      Line(dx, s.channelA);
      break;
    case kWizardChannelATimeouts:
      ChannelTimeouts(dx, s.channelA);
      break;
    case kWizardChannelB:
      Line(dx, s.channelB);
      Check(dx, kChannelBAvailable, s.channelB.channelBAvailable);
      break;
    case kWizardChannelBTimeouts:
      ChannelTimeouts(dx, s.channelB);
      break;
    case kWizardHiuConfiguration:
      Check(dx, kUseDefaults, s.hiu.useDefaultConfiguration);
      break;
    case kWizardHiuParameters:
      Line(dx, s.hiu);
      break;
    case kWizardHiuTimeouts:
      Check(dx, kUseDefaults, s.hiu.useDefaultTimeouts);
      Number(dx, kCtsWait, s.hiu.ctsWait, 0, 1000);
      Number(dx, kTransmitDelay, s.hiu.transmitDelay, 0, 1000);
      break;
    default:
      break;
  }
}

void CTiwayWizardPage::ReloadSettings() {
  m_shown = {m_prop.Adapter().Get(), m_prop.ChannelA().Get(), m_prop.ChannelB().Get(), m_prop.NetworkManager().Get(),
             m_prop.Hiu().Get()};
}

void CTiwayWizardPage::StoreSettings() {
  m_prop.Adapter().Set(m_shown.adapter);
  m_prop.ChannelA().Set(m_shown.channelA);
  m_prop.ChannelB().Set(m_shown.channelB);
  m_prop.NetworkManager().Set(m_shown.manager);
  m_prop.Hiu().Set(m_shown.hiu);
}

void CTiwayWizardPage::ApplyControlRules() {
  if (m_template == kWizardAdapter) {
    auto* type = GetDlgItemAs<CComboBox>(Id(kAdapterType));
    const bool unilink = type != nullptr && type->GetCurSel() == static_cast<int>(kAdapterUnilink);
    EnableControl(kHostConfiguration, unilink);
    EnableControl(kMacroStorage, unilink);
    return;
  }
  const bool lineSet = IsDlgButtonChecked(Id(kDipSwitches)) != BST_CHECKED;
  for (const UINT line : {kModemOperation, kDuplexing, kEncoding, kBaudRate}) EnableControl(line, lineSet);
  if (Has(m_template, {kWizardManagerTimeouts, kWizardChannelATimeouts, kWizardChannelBTimeouts, kWizardHiuTimeouts})) {
    const bool timeoutsSet = IsDlgButtonChecked(Id(kUseDefaults)) != BST_CHECKED;
    for (const UINT field : {kPollDelay, kPollPeriod, kMaximumPollTime, kChannelRetries, kRtsCtsDelay, kTransmitDelay,
                             kSecondaryTurnAround, kCtsWait}) {
      EnableControl(field, timeoutsSet);
    }
  }
}

int AssignChannelWizardPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->wizard == 0 || dynamic_cast<CTiwayChannelProp*>(entry->customProp) == nullptr ||
      entry->index < 0 || entry->index >= static_cast<LONG>(std::size(kWizardPages))) {
    return 0;
  }
  const UINT page = kWizardPages[entry->index];
  if (page == kWizardReadMacros || page == kWizardLinkMacros) return NewMacroPage(entry, page) != nullptr ? 1 : 0;
  // The page stores itself in the entry.
  new CTiwayWizardPage(entry, page);
  return 1;
}

}  // namespace nx::ti505::tiway_pages
