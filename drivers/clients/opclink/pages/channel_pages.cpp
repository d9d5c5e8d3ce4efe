/*
 * Dialog pages edit a channel's settings in member copies: ReloadSettings fills them from the
 * property object, DoDataExchange moves them to and from the controls and checks them, and
 * StoreSettings writes them back. The base page steers the wizard and sets one flag on the way
 * back, which switches off both the checks and the storing. AssignChannelPage picks the page by
 * the entry's index, after proving the property type that the constructors cast to unchecked.
 */
#include "drivers/clients/opclink/pages/channel_pages.h"

#include <array>
#include <string_view>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/clients/opclink/machine_name.h"
#include "drivers/clients/opclink/pages/number_fields.h"
#include "drivers/clients/opclink/pages/server_browser.h"
#include "drivers/clients/opclink/server_identity.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::opclink::pages {
namespace {

constexpr std::array kWizardOrder{kServerWizard, kConnectionWizard};
// The connection types in the order of the list.
constexpr std::array<std::uint32_t, 3> kTypes{kContextInProc, kContextLocal, kContextAny};
// Entry for entry the same order as kTypes: the list index picks from both.
constexpr std::array<UINT, 3> kTypeNames{strings::kContextInProc, strings::kContextLocal, strings::kContextAny};
// Held down, the spin button steps by 1 at first and by 10 after one second.
constexpr UDACCEL kRetrySteps[] = {{0, 1}, {1, 10}};
constexpr NumberField<ChannelSettings> kIntervals[] = {
    {kRetryEdit, kRetrySpin, 3, kMinRetryS, kMaxRetryS, &ChannelSettings::connectionRetryIntervalS, kRetrySteps},
    {kStatusEdit, kStatusSpin, 2, kMinStatusS, kMaxStatusS, &ChannelSettings::integrityPollIntervalS},
};

std::u16string_view View(const CString& text) {
  return {static_cast<const WCHAR*>(text), std::size_t(text.GetLength())};
}

// Ends the exchange at the control with the driver's message.
[[noreturn]] void Refuse(CDataExchange* dx, int control, UINT message) {
  // PrepareEditCtrl comes first so that Fail knows which control gets the focus back; Fail throws,
  // so a refused exchange runs no later line of its caller.
  dx->PrepareEditCtrl(control);
  FwMessageBox(message);
  dx->Fail();
}

}  // namespace

COpcSettingsPage::COpcSettingsPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD helpContext)
    : CDriverSettingsPage(entry, wizardTemplate, sheetTemplate, helpContext) {}

// The page object outlives a visit, so the flag of an earlier Back must be cleared or the next
// visit would skip its checks.
BOOL COpcSettingsPage::OnSetActive() {
  m_goingBack = false;
  return CDriverSettingsPage::OnSetActive();
}

BOOL COpcSettingsPage::OnKillActive() { return m_goingBack ? TRUE : CDriverSettingsPage::OnKillActive(); }

LRESULT COpcSettingsPage::OnWizardBack() {
  m_goingBack = true;
  return WizardTarget(-1);
}

LRESULT COpcSettingsPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardTarget(1);
}

bool COpcSettingsPage::Checking(const CDataExchange* dx) const {
  return dx->m_bSaveAndValidate != FALSE && !m_goingBack;
}

// With neither device nor channel in the entry there is no owner to count references on, and the
// page counts as not in use.
bool COpcSettingsPage::IsInUse() const {
  CTableObj* owner = Entry().device != nullptr ? static_cast<CTableObj*>(Entry().device) : Entry().channel;
  return owner != nullptr && owner->GetRefCount() != 0;
}

COpcServerPage::COpcServerPage(CDriverPageEntry* entry)
    : COpcSettingsPage(entry, kServerWizard, kServerSheet, kServerHelp),
      m_prop(*static_cast<COpcChannelProp*>(entry->customProp)) {
  ReloadSettings();
  TrackChanges({}, {kProgIdEdit}, {kConnectionTypeList});
  // A typed machine name takes the connection type away at once, in the wizard too.
  HandleNotification(EN_CHANGE, kMachineEdit, [this] {
    OnControlChanged();
    ApplyControlRules();
  });
  HandleCommand(kSelectServerButton, [this] { SelectServer(); });
}

void COpcServerPage::SelectServer() {
  // The browser takes its template and texts from the driver module.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  COpcServerBrowserDlg browser(this);
  GetDlgItemText(kProgIdEdit, browser.m_progId);
  GetDlgItemText(kMachineEdit, browser.m_machine);
  if (browser.DoModal() != IDOK) return;
  SetDlgItemText(kProgIdEdit, browser.m_progId);
  SetDlgItemText(kMachineEdit, browser.m_machine);
  SetModifiedFlag(TRUE);
}

BOOL COpcServerPage::OnInitDialog() {
  // The list is filled before the base initialises the page, so that an exchange made there finds
  // entries to select. A name that cannot be loaded still adds an empty entry, which keeps the
  // indexes in step with kTypes.
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kConnectionTypeList))) {
    for (const UINT name : kTypeNames)
      list->AddString(resources::LoadStringOfModuleAt(&kWizardOrder, name).value_or(u"").c_str());
  }
  return CDriverSettingsPage::OnInitDialog();
}

LRESULT COpcServerPage::WizardTarget(int step) const { return WizardStep(kWizardOrder, step); }

// Refuse leaves by an exception, so each check relies on those above it: the machine is already in
// its plain form when it is tested for being this computer.
void COpcServerPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kProgIdEdit, m_progId);
  DDX_Text(dx, kMachineEdit, m_machine);
  DDX_CBIndex(dx, kConnectionTypeList, m_typeIndex);
  if (!Checking(dx)) return;
  const MachineName machine = ReadMachineName(View(m_machine));
  if (machine.kind == MachineName::Kind::kBadAddress) Refuse(dx, kMachineEdit, strings::kBadMachineAddress);
  m_machine = machine.text.c_str();
  if (m_progId.IsEmpty()) Refuse(dx, kProgIdEdit, strings::kNoProgId);
  if (IsLocalMachineName(View(m_machine)) && IsOwnServerProgID(View(m_progId))) {
    Refuse(dx, kProgIdEdit, strings::kOwnProgId);
  }
  // No selection gives -1; StoreSettings indexes kTypes with this value, so it falls back to 2,
  // Any.
  if (m_typeIndex < 0 || m_typeIndex >= static_cast<int>(kTypes.size())) m_typeIndex = 2;
  SetDlgItemText(kMachineEdit, m_machine);
}

void COpcServerPage::ReloadSettings() {
  const ChannelSettings settings = m_prop.Get();
  m_progId = settings.progId;
  m_machine = settings.remoteMachineName;
  m_typeIndex = settings.connectionType == kContextInProc ? 0 : settings.connectionType == kContextLocal ? 1 : 2;
}

// Starts from the current settings so that the intervals, edited on the other page, are not
// overwritten with an old copy.
void COpcServerPage::StoreSettings() {
  ChannelSettings settings = m_prop.Get();
  settings.progId = m_progId;
  settings.remoteMachineName = m_machine;
  settings.connectionType = kTypes[static_cast<std::size_t>(m_typeIndex)];
  m_prop.Set(settings);
}

// Reads the machine from the control, since m_machine does not follow the typing.
void COpcServerPage::ApplyControlRules() {
  const bool free = !IsInUse();
  CString machine;
  GetDlgItemText(kMachineEdit, machine);
  for (const UINT id : {kProgIdEdit, kMachineEdit, kSelectServerButton}) EnableControl(id, free);
  EnableControl(kConnectionTypeList, free && machine.IsEmpty());
}

COpcConnectionPage::COpcConnectionPage(CDriverPageEntry* entry)
    : COpcSettingsPage(entry, kConnectionWizard, kConnectionSheet, kConnectionHelp),
      m_prop(*static_cast<COpcChannelProp*>(entry->customProp)) {
  ReloadSettings();
  TrackChanges({}, {kRetryEdit, kStatusEdit});
}

BOOL COpcConnectionPage::OnInitDialog() {
  AttachNumberFields<ChannelSettings>(*this, kIntervals, m_edits);
  return CDriverSettingsPage::OnInitDialog();
}

LRESULT COpcConnectionPage::WizardTarget(int step) const { return WizardStep(kWizardOrder, step); }

void COpcConnectionPage::DoDataExchange(CDataExchange* dx) {
  ExchangeNumberFields<ChannelSettings>(dx, Checking(dx), kIntervals, m_copy);
}

void COpcConnectionPage::ReloadSettings() { m_copy = m_prop.Get(); }

void COpcConnectionPage::StoreSettings() {
  ChannelSettings settings = m_prop.Get();
  settings.connectionRetryIntervalS = m_copy.connectionRetryIntervalS;
  settings.integrityPollIntervalS = m_copy.integrityPollIntervalS;
  m_prop.Set(settings);
}

// dynamic_cast gives null for a missing property as well as for one of another type. Indexes other
// than 0 and 1 get no page.
void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<COpcChannelProp*>(entry->customProp) == nullptr) return;
  if (entry->index == 0) new COpcServerPage(entry);
  if (entry->index == 1) new COpcConnectionPage(entry);
}

}  // namespace nx::opclink::pages
