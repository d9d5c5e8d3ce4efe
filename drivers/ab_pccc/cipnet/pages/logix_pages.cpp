// The Logix communications and options pages.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/device_pages.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/pages/page_lists.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/ui/data_exchange.h"

namespace nx::cipnet::pages {

// ---- communications ----

CLogixCommPage::CLogixCommPage(CDriverPageEntry* entry)
    : CLogixDevicePage(entry, kLogixCommWizard, kLogixCommProperty, kLogixCommHelp) {
  // Loads all four values before the page has a window, so the first exchange with the controls
  // already has something to show. Called from the constructor, Load resolves to this class's own
  // version.
  Load(false);
  HandleNotification(EN_CHANGE, kPort, [this] { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kTransport, [this] { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kWatchdog, [this] { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kArrayBlockSize, [this] {
    // The first pass reads the new selection into m_blockSize and the second recomputes the
    // read-only bit count. If the port fails its range check, the first pass returns FALSE and the
    // count stays as it was.
    if (UpdateData(TRUE)) UpdateData(FALSE);  // the bit elements follow the block size
    // On a property sheet this handler stores nothing; only the wizard writes the choice to the
    // settings at once.
    if (IsWizardPage()) Store();
    OnControlChanged();
  });
}

BOOL CLogixCommPage::OnInitDialog() {
  // The lists are filled before the base class runs, because its initial exchange selects entries
  // by their text and would find none in an empty list.
  FillList(*this, kTransport, kTransportNames);
  FillList(*this, kWatchdog, NumberTexts(kWatchdogs));
  FillList(*this, kArrayBlockSize, NumberTexts(kArrayBlockSizes));
  return CLogixDevicePage::OnInitDialog();
}

void CLogixCommPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kPort, m_port);
  // The range check follows its own DDX call directly, since a failed check returns the focus to
  // the control exchanged last. The limits are those of a 16-bit port number.
  DDV_MinMaxInt(dx, m_port, 0, 65535);
  DDX_CBStringExact(dx, kTransport, m_transport);
  DDX_CBStringExact(dx, kWatchdog, m_watchdog);
  DDX_CBStringExact(dx, kArrayBlockSize, m_blockSize);
  // Derived on the way to the screen and not read back: a block size of 120 shows 3840.
  if (!dx->m_bSaveAndValidate) SetDlgItemInt(kBitElements, ListNumber(m_blockSize) * 32, FALSE);
}

void CLogixCommPage::Load(bool lockedOnly) {
  m_watchdog = NumberText(Prop().GetInactivityWatchdog());
  m_blockSize = NumberText(Prop().GetArrayBlockSize());
  // The locked-only form stops here, so a port typed on the page survives while the two locked
  // values return to what is stored.
  if (lockedOnly) return;
  m_port = Prop().GetLogixPort();
  m_transport = TransportText(Prop().GetTransportProtocol());
}

void CLogixCommPage::Store() {
  Prop().SetLogixPort(m_port);
  Prop().SetInactivityWatchdog(static_cast<int>(ListNumber(m_watchdog)));
  Prop().SetArrayBlockSize(static_cast<int>(ListNumber(m_blockSize)));
  Prop().SetTransportProtocol(TransportOf(m_transport));
}

// These two controls match the values that Load(true) restores and LockedChange compares; a
// further locked setting has to be added in all three places.
void CLogixCommPage::ShowInUse() {
  EnableControl(kArrayBlockSize, false);
  EnableControl(kWatchdog, false);
}

// Returns the string ID of the refusal, or 0 if both locked values equal the stored ones. When
// both differ, the block size is the one reported.
UINT CLogixCommPage::LockedChange() const {
  if (static_cast<int>(ListNumber(m_blockSize)) != Prop().GetArrayBlockSize()) return strings::kBlockSizeInUse;
  if (static_cast<int>(ListNumber(m_watchdog)) != Prop().GetInactivityWatchdog()) return strings::kWatchdogInUse;
  return 0;
}

LRESULT CLogixCommPage::OnWizardBack() { return static_cast<LRESULT>(Entry().previousTemplate); }
LRESULT CLogixCommPage::OnWizardNext() { return kLogixOptionsWizard; }

// ---- options ----

CLogixOptionsPage::CLogixOptionsPage(CDriverPageEntry* entry)
    : CLogixDevicePage(entry, kLogixOptionsWizard, kLogixOptionsProperty, kLogixOptionsHelp) {
  Load(false);
  HandleNotification(CBN_SELCHANGE, kDefaultType, [this] { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kProtocol, [this] { OnControlChanged(); });
  HandleNotification(BN_CLICKED, kStatistics, [this] { OnControlChanged(); });
}

BOOL CLogixOptionsPage::OnInitDialog() {
  FillList(*this, kDefaultType, DefaultTypeNames());
  FillList(*this, kProtocol, kProtocolNames);
  return CLogixDevicePage::OnInitDialog();
}

void CLogixOptionsPage::DoDataExchange(CDataExchange* dx) {
  DDX_CBStringExact(dx, kDefaultType, m_type);
  DDX_Check(dx, kStatistics, m_statistics);
  DDX_CBStringExact(dx, kProtocol, m_protocol);
}

void CLogixOptionsPage::Load(bool lockedOnly) {
  // ProtocolIndex turns a type outside the list into 1, which keeps this subscript within the
  // three names.
  m_protocol = kProtocolNames[static_cast<std::size_t>(ProtocolIndex(Prop().GetProtocolType()))];
  if (lockedOnly) return;
  m_type = GetDataTypeName(static_cast<DATATYPE>(Prop().GetDefaultDataType()));
  m_statistics = Prop().IsPerformanceStatisticsEnabled();
}

void CLogixOptionsPage::Store() {
  Prop().SetDefaultDataType(ParseDataTypeName(m_type));
  Prop().SetPerformanceStatisticsEnabled(m_statistics);
  Prop().SetProtocolType(ProtocolOf(m_protocol));
}

void CLogixOptionsPage::ShowInUse() { EnableControl(kProtocol, false); }

// Compares types rather than texts, so the letter case of the text cannot count as a change.
UINT CLogixOptionsPage::LockedChange() const {
  return ProtocolOf(m_protocol) != Prop().GetProtocolType() ? nx::framework_strings::kPageInUse : 0;
}

LRESULT CLogixOptionsPage::OnWizardBack() { return kLogixCommWizard; }
LRESULT CLogixOptionsPage::OnWizardNext() { return kLogixDatabaseWizard; }

}  // namespace nx::cipnet::pages
