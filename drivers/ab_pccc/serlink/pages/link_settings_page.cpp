/*
 * Edits a channel's link settings in members of the page and lets them into the record after range
 * and conflict checks. The constructor copies the record, OnInitDialog prepares the controls and
 * DoDataExchange moves and validates the values. The protocol is kept as a position in kProtocols,
 * which is also the order of the combo box, and ChosenProtocol turns it back into a protocol.
 * OnKillActive checks the page when it is left and stores it in the wizard; in the property sheet
 * OnApply stores it.
 */
#include "drivers/ab_pccc/serlink/pages/link_settings_page.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ab_pccc/serlink/pages/page_ids.h"
#include "drivers/ab_pccc/serlink/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::serlink::pages {
namespace {

// The protocol list's items in their order.
constexpr std::array<Df1Protocol, 4> kProtocols{Df1Protocol::FullDuplex, Df1Protocol::HalfDuplex,
                                                Df1Protocol::Kf2Kf3HalfDuplex, Df1Protocol::RadioModem};

constexpr int kMaxStation = 255;
constexpr int kMaxPollDelayMs = 5000;
constexpr int kStationChars = 3;
constexpr int kPollDelayChars = 5;
constexpr UINT kPollDelayStepMs = 10;

// A protocol that is not in the list gives 4, one past the last position; ChosenProtocol takes
// such an index as full duplex.
int ProtocolIndex(Df1Protocol protocol) {
  return static_cast<int>(std::distance(kProtocols.begin(), std::find(kProtocols.begin(), kProtocols.end(), protocol)));
}

bool PollsSlaves(Df1Protocol protocol) {
  return protocol == Df1Protocol::HalfDuplex || protocol == Df1Protocol::Kf2Kf3HalfDuplex;
}

}  // namespace

CLinkSettingsPage::CLinkSettingsPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kLinkWizard, kLinkProperty, kLinkHelp),
      m_prop(*static_cast<CDf1ChannelProp*>(entry->customProp)) {
  const Df1ChannelSettings s = m_prop.Get();
  m_station = s.stationNumber;
  m_protocolIndex = ProtocolIndex(ProtocolOf(s));
  m_pollDelayMs = s.slavePollDelayMs;
  m_onlyAcceptOwnStation = s.onlyAcceptOwnStation;
  // A new protocol also changes which controls are enabled, so it has a handler of its own; the
  // other controls just report a change.
  HandleNotification(CBN_SELCHANGE, kProtocol, [this] { OnProtocolChosen(); });
  HandleNotification(EN_CHANGE, kStationNumber, [this] { OnControlChanged(); });
  HandleNotification(EN_CHANGE, kPollDelay, [this] { OnControlChanged(); });
  HandleNotification(BN_CLICKED, kOnlyAcceptOwnStation, [this] { OnControlChanged(); });
}

BOOL CLinkSettingsPage::OnInitDialog() {
  // The items are added before the base class initialises the dialog, so that an index put into
  // the list then finds its item. They follow kProtocols, or the selected position would stand for
  // another protocol.
  if (auto* list = GetDlgItemAs<CComboBox>(kProtocol)) {
    for (const Df1Protocol protocol : kProtocols) list->AddString(ProtocolName(protocol));
  }
  if (auto* edit = GetDlgItemAs<CEdit>(kStationNumber)) edit->LimitText(kStationChars);
  if (auto* edit = GetDlgItemAs<CEdit>(kPollDelay)) edit->LimitText(kPollDelayChars);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kStationSpin)) spin->SetRange32(0, kMaxStation);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kPollDelaySpin)) {
    spin->SetRange32(1, kMaxPollDelayMs);
    // The zero is the number of seconds before this step applies, so the arrows move by 10 ms from
    // the first press.
    UDACCEL step{0, kPollDelayStepMs};
    spin->SetAccel(1, &step);
  }
  const BOOL result = CDriverPropertyPage::OnInitDialog();
  EnableByProtocol();
  return result;
}

// Each range check follows the transfer of its own value. The text limits alone are not enough:
// three characters admit 999 as a station and five admit 99999 as a delay, and both fail here,
// which makes UpdateData return FALSE.
void CLinkSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kStationNumber, m_station);
  DDV_MinMaxInt(dx, m_station, 0, kMaxStation);
  DDX_CBIndex(dx, kProtocol, m_protocolIndex);
  DDX_Text(dx, kPollDelay, m_pollDelayMs);
  DDV_MinMaxInt(dx, m_pollDelayMs, 0, kMaxPollDelayMs);
  DDX_Check(dx, kOnlyAcceptOwnStation, m_onlyAcceptOwnStation);
}

// Without a selection the combo box gives -1, and ProtocolIndex can give 4; both are outside the
// array and fall back to full duplex.
Df1Protocol CLinkSettingsPage::ChosenProtocol() const {
  return m_protocolIndex >= 0 && m_protocolIndex < static_cast<int>(kProtocols.size())
             ? kProtocols[static_cast<std::size_t>(m_protocolIndex)]
             : Df1Protocol::FullDuplex;
}

// Writes to the two controls directly instead of through a full data exchange, so a station number
// or filter choice that the user has not applied yet stays on the page.
void CLinkSettingsPage::LoadLocked() {
  const Df1ChannelSettings s = m_prop.Get();
  m_protocolIndex = ProtocolIndex(ProtocolOf(s));
  m_pollDelayMs = s.slavePollDelayMs;
  if (auto* list = GetDlgItemAs<CComboBox>(kProtocol)) list->SetCurSel(m_protocolIndex);
  SetDlgItemInt(kPollDelay, static_cast<UINT>(m_pollDelayMs), FALSE);
}

// With half duplex the delay controls are on and the filter off, with full duplex the reverse, and
// with radio modem both are off. Use of the channel locks protocol and delay in the property
// sheet; the filter depends on the protocol alone.
void CLinkSettingsPage::EnableByProtocol() {
  const bool locked = !IsWizardPage() && InUse();
  const Df1Protocol protocol = ChosenProtocol();
  const auto enable = [this](UINT id, bool on) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kProtocol, !locked);
  for (const UINT id : {kPollDelay, kPollDelaySpin, kPollDelayLabel}) enable(id, PollsSlaves(protocol) && !locked);
  enable(kOnlyAcceptOwnStation, protocol == Df1Protocol::FullDuplex);
}

void CLinkSettingsPage::OnProtocolChosen() {
  // The index is read first, for EnableByProtocol works from the member. No full data exchange
  // takes place, so a half-typed number is not validated at this point.
  if (auto* list = GetDlgItemAs<CComboBox>(kProtocol)) m_protocolIndex = list->GetCurSel();
  EnableByProtocol();
  OnControlChanged();
}

BOOL CLinkSettingsPage::OnSetActive() {
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  } else if (InUse()) {
    // Reloading comes before EnableByProtocol, which would otherwise enable controls for a
    // protocol that has just been replaced.
    LoadLocked();
  }
  EnableByProtocol();
  return CDriverPropertyPage::OnSetActive();
}

// Walks the channel's devices by index until GetDevice returns null, and names the first match in
// the message. It compares m_station, so the controls have to be read beforehand. Without a
// channel no number counts as taken.
bool CLinkSettingsPage::StationTaken() const {
  CChannel* channel = Entry().channel;
  if (channel == nullptr) return false;
  for (int i = 0;; ++i) {
    CDevice* device = channel->GetDevice(i);
    if (device == nullptr) return false;
    if (device->GetIntId() == m_station) {
      FwMessageBox(strings::kStationConflict, m_station, device->GetName());
      return true;
    }
  }
}

BOOL CLinkSettingsPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (StationTaken()) {
    // With a device of ID 5, a typed 5 is replaced by the stored number and FALSE keeps the user
    // on the page. This precedes the wizard's Store, so a taken number does not reach the record
    // from there.
    m_station = m_prop.Get().stationNumber;
    SetDlgItemInt(kStationNumber, static_cast<UINT>(m_station), FALSE);
    return FALSE;
  }
  if (IsWizardPage()) {
    Store();
  } else if (IsInitialized() && InUse()) {
    const Df1ChannelSettings stored = m_prop.Get();
    // Here the sheet may move on after the message, unlike with a taken station: the page already
    // shows the stored values again, so nothing refused is left to correct.
    if (ChosenProtocol() != ProtocolOf(stored) || m_pollDelayMs != stored.slavePollDelayMs) {
      FwMessageBox(nx::framework_strings::kPageInUse);
      LoadLocked();
      EnableByProtocol();
    }
  }
  return TRUE;
}

void CLinkSettingsPage::Store() {
  // Begins with the current record, so fields without a control on this page keep their values.
  Df1ChannelSettings s = m_prop.Get();
  s.stationNumber = m_station;
  s.onlyAcceptOwnStation = m_onlyAcceptOwnStation;
  s.protocol = static_cast<std::int32_t>(ChosenProtocol());
  s.slavePollDelayMs = m_pollDelayMs;
  m_prop.Set(s);  // the record keeps its protocol and delay while the channel is in use
}

BOOL CLinkSettingsPage::OnApply() {
  Store();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void AssignChannelPage(CDriverPageEntry* entry) {
  // The cast is checked here because the page's constructor relies on the type of customProp. A
  // null entry, another index or another record leaves the entry without a page.
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CDf1ChannelProp*>(entry->customProp) == nullptr) return;
  new CLinkSettingsPage(entry);  // the page stores itself in the entry
}

}  // namespace nx::serlink::pages
