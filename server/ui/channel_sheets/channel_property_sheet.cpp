/*
 * Runs one sheet in two modes: properties of an existing channel, or a wizard that builds a new
 * one. The constructor adds the pages, the framework's own and those each driver supplies through
 * CDriverPageEntry records, and SelectDriver ties the channel to a driver and its settings object.
 * OnOkButton and OnApplyNow write the pages through ApplyPages, with a saved copy of the channel
 * to return to when a page fails. The wizard owns its new channel and settings objects until a
 * table or channel takes them.
 */
#include "server/ui/channel_sheets/channel_property_sheet.h"

#include <map>
#include <stdexcept>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "platform/files/memory_file.h"
#include "platform/ui/message_box.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/modem/tapi_manager.h"
#include "server/model/records/object_messages.h"
#include "server/project/editing/project_editor.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/channel_sheets/driver_page_route.h"

namespace nx::ui::channels {
namespace {

// In the wizard a driver's pages lie between the return page and the summary page.
constexpr DWORD kWizardPagesPrevious = kReturnWizard;
constexpr DWORD kWizardPagesNext = kSummaryWizard;
constexpr DWORD kChannelBackupGrowBytes = 1024;

bool HasChannelPages(const CDriver* driver) {
  // wServerWord is also the number of pages AddDriverPages asks for, so with 0 there is nothing to
  // show.
  return driver != nullptr && (driver->GetFlags() & kDriverFlagChannelProperties) != 0 &&
         driver->GetDriverInfo().wServerWord > 0;
}

bool IsSerial(const CDriver* driver) {
  return driver != nullptr && driver->GetDriverInfo().dwInterfaceType == kInterfaceFrameworkPort;
}

// A driver that dials through modems, with the telephony lines at hand.
bool OffersModem(const CDriver* driver) {
  return driver != nullptr && (driver->GetFlags() & kDriverFlagModemLines) != 0 && CTapiManager::Instance() != nullptr;
}

// Ethernet drivers and those that may encapsulate through a network adapter choose one.
bool UsesNetworkAdapterPage(const CDriver* driver) {
  return driver != nullptr && (driver->GetDriverInfo().dwInterfaceType == kInterfaceEthernet ||
                               (driver->GetFlags() & (kDriverFlagEncapsulation | kDriverFlagUnsolicitedListener)) != 0);
}

}  // namespace

// A null channel selects the wizard, which needs a table to create the record and a unique name.
// With `review`, changes are applied only through OK, without undo steps or change notifications.
CChannelPropertySheet::CChannelPropertySheet(CChannelTable* table, CChannel* channel, bool review, CWnd* parent,
                                             CDriver* driver, CProjectEditor* editor)
    : CPropertySheet(channel == nullptr ? static_cast<LPCWSTR>(nullptr)
                                        : static_cast<const WCHAR*>(LoadText(kCaptionChannelSheet)),
                     parent),
      m_table(table),
      m_channel(channel),
      m_editor(editor),
      m_review(review),
      m_newChannel(channel == nullptr) {
  if (m_newChannel) {
    // The smart pointer frees the channel if naming it throws; after the release the sheet frees
    // it by hand.
    std::unique_ptr<CChannel> fresh(static_cast<CChannel*>(table->CreateRecord()));
    if (!fresh) throw std::runtime_error("no channel");
    CString name = LoadText(kTextNewChannelName);
    table->MakeUniqueName(name);
    fresh->SetName(name);
    m_channel = fresh.release();
    try {
      AddWizardPages();
    } catch (...) {
      // The destructor does not run when the constructor throws, so this repeats its order: pages,
      // then the settings objects they edit, then the channel.
      m_entries.clear();
      for (CCustomProp* prop : m_wizardProps) delete prop;
      m_wizardProps.clear();
      delete m_channel;
      throw;
    }
    // Must be recorded before the null driver is replaced by the table's first one.
    m_presetDriver = driver != nullptr;
    CDriverTable* drivers = model::host::App().GetDriverTable();
    if (driver == nullptr && drivers != nullptr && drivers->GetCount() > 0) driver = drivers->GetAt(0);
    SelectDriver(driver);
    SetWizardMode();
  } else {
    AddPropertyPages();
    // Page 1 is the serial page, which AddPropertyPages attaches right after the general page.
    if (IsSerial(m_channel->GetDriver())) SetActivePage(1);
  }
  m_psh.dwFlags |= PSH_HASHELP;
  if (m_review) m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // Apply and OK go to the sheet's own handlers, so that both pass through the backup and rollback
  // of OnApplyNow.
  HandleCommand(ID_APPLY_NOW, [this] { OnApplyNow(); });
  HandleCommand(IDOK, [this] { OnOkButton(); });
}

CChannelPropertySheet::~CChannelPropertySheet() {
  // The drivers' pages go first: a page may use the settings object it edits until it is
  // destroyed, and a wizard's settings objects the channel did not take go with the sheet.
  m_entries.clear();
  if (m_newChannel) {
    for (CCustomProp* prop : m_wizardProps) {
      // No owner means that no channel took the object. This is checked while the channel still
      // exists.
      if (prop->GetOwner() == nullptr) delete prop;
    }
    // A channel in a table belongs to that table; one that was never added, as after Cancel, is
    // freed here.
    if (m_channel->GetTable() == nullptr) delete m_channel;
  }
}

// The order of the calls is the order of the tabs, and the constructor relies on the serial page
// being second. ApplyPages repeats the serial, modem and RTS conditions, so change them in both
// places.
void CChannelPropertySheet::AddPropertyPages() {
  CDriver* driver = m_channel->GetDriver();
  const DWORD flags = driver != nullptr ? driver->GetFlags() : 0;
  m_generalPage.Attach();
  if (IsSerial(driver)) {
    m_serialPage.Attach();
    if (OffersModem(driver)) m_modemPage.Attach();
    if ((flags & kDriverFlagRtsManual) != 0) m_rtsPage.Attach();
  }
  if ((flags & kDriverFlagEncapsulationIdleConnect) != 0) m_encapsulationPage.Attach();
  if ((flags & kDriverFlagUnsolicitedListener) != 0) m_unsolicitedPage.Attach();
  if (UsesNetworkAdapterPage(driver)) m_networkAdapterPage.Attach();
  m_writeOptimizationPage.Attach();
  // The pages edit the channel's present settings object directly, while the wizard gives each
  // driver a new one.
  if (HasChannelPages(driver)) AddDriverPages(driver, m_channel->GetCustomProp(), false);
}

// Adds the pages of every driver up front, because the driver is chosen only inside the wizard;
// WizardTarget then finds the way through those of the chosen driver.
void CChannelPropertySheet::AddWizardPages() {
  m_namePage.Attach();
  m_driverPage.Attach();
  m_serialPage.Attach();
  m_modemPage.Attach();
  m_rtsPage.Attach();
  m_encapsulationPage.Attach();
  m_unsolicitedPage.Attach();
  m_networkAdapterPage.Attach();
  m_writeOptimizationPage.Attach();
  m_summaryPage.Attach();
  CDriverTable* drivers = model::host::App().GetDriverTable();
  if (drivers == nullptr) return;
  bool anyPages = false;
  // A separate pass, because the return page must stand before the first driver page and is wanted
  // only when a driver announces some.
  for (int i = 0; i < drivers->GetCount(); ++i) anyPages = anyPages || HasChannelPages(drivers->GetAt(i));
  if (!anyPages) return;
  m_returnPage.Attach();
  for (int i = 0; i < drivers->GetCount(); ++i) {
    CDriver* driver = drivers->GetAt(i);
    if (!HasChannelPages(driver)) continue;
    // A driver that announces channel pages but cannot make their properties is offered
    // without them; the other drivers' pages stay.
    CCustomProp* prop = driver->CreateCustomProp(m_channel, nullptr);
    if (prop == nullptr) continue;
    // Clears the owner, which is the mark by which the destructor later knows that the channel did
    // not take this object.
    prop->SetOwner(nullptr);
    m_wizardProps.push_back(prop);
    AddDriverPages(driver, prop, true);
  }
  ReportDuplicateTemplates();
}

void CChannelPropertySheet::AddDriverPages(CDriver* driver, CCustomProp* customProp, bool wizard) {
  const int count = driver->GetDriverInfo().wServerWord;
  for (int index = 0; index < count; ++index) {
    auto entry = std::make_unique<CDriverPageEntry>();
    entry->driver = driver;
    entry->index = index;
    entry->channel = m_channel;
    // All pages of one driver share one settings object, so SelectDriver can take it from the
    // first entry.
    entry->customProp = customProp;
    entry->wizard = wizard ? 1 : 0;
    if (wizard) {
      entry->previousTemplate = kWizardPagesPrevious;
      entry->nextTemplate = kWizardPagesNext;
    }
    // The driver puts its page into the entry. One left null adds no page, but the entry is kept
    // and EntriesOf skips it.
    driver->AssignChannelPropSheet(entry.get());
    if (entry->page != nullptr) AddPage(entry->page);
    m_entries.push_back(std::move(entry));
  }
}

void CChannelPropertySheet::ReportDuplicateTemplates() const {
  std::map<UINT, int> seen;
  for (int i = 0; i < GetPageCount(); ++i) {
    const UINT id = GetPage(i)->GetTemplateId();
    // Reports an ID once, at its second appearance: three pages with the same template give one
    // event. Wizard steps name their target by template ID, so a shared ID is ambiguous.
    if (++seen[id] != 2) continue;
    CString text;
    text.Format(kDuplicateWizardPageEvent, static_cast<int>(id));
    LogDriverEvent(model::host::kEventError, text, nullptr);
  }
}

std::vector<CDriverPageEntry*> CChannelPropertySheet::EntriesOf(const CDriver* driver) const {
  std::vector<CDriverPageEntry*> entries;
  for (const auto& entry : m_entries) {
    if (entry->driver == driver && entry->page != nullptr) entries.push_back(entry.get());
  }
  return entries;
}

// Detaches the old settings first, so that the channel does not hold one driver's settings
// together with another driver. A driver without pages, or null, leaves the channel without
// settings.
void CChannelPropertySheet::SelectDriver(CDriver* driver) {
  m_channel->SetCustomProp(nullptr);
  m_channel->SetDriver(driver);
  const auto entries = EntriesOf(driver);
  if (!entries.empty()) m_channel->SetCustomProp(entries.front()->customProp);
}

int CChannelPropertySheet::WizardTarget(int from, int direction, LRESULT templateId) const {
  std::vector<const CDriverPageEntry*> entries;
  for (const auto& entry : m_entries) entries.push_back(entry.get());
  return DriverRouteTarget(*this, entries, m_channel->GetDriver(), from, direction, templateId);
}

UINT CChannelPropertySheet::FirstDriverPage() const {
  const auto entries = EntriesOf(m_channel->GetDriver());
  // 0 tells the caller that the chosen driver has no pages.
  return entries.empty() ? 0 : entries.front()->page->GetTemplateId();
}

UINT CChannelPropertySheet::LastDriverPage() const {
  const auto entries = EntriesOf(m_channel->GetDriver());
  return entries.empty() ? 0 : entries.back()->page->GetTemplateId();
}

// Leaves this channel out of the count, so its own line still counts as free: with 4 lines and 3
// other channels on modems the result is 1. It drops below 0 when more channels use modems than
// there are lines.
int CChannelPropertySheet::GetFreeModemLineCount() const {
  CTapiManager* tapi = CTapiManager::Instance();
  if (tapi == nullptr) return 0;
  int free = static_cast<int>(tapi->GetLineCount());
  for (int i = 0; m_table != nullptr && i < m_table->GetCount(); ++i) {
    auto* other = static_cast<CChannel*>(m_table->GetAt(i));
    if (other != m_channel && other->IsUsingModem()) --free;
  }
  return free;
}

bool CChannelPropertySheet::IsDriverFull(CDriver* driver) const {
  const DWORD most = driver != nullptr ? driver->GetDriverInfo().dwMaxChannels : 0;
  // A maximum of 0 means no limit.
  if (most == 0 || m_table == nullptr) return false;
  DWORD count = 0;
  for (int i = 0; i < m_table->GetCount(); ++i) {
    if (static_cast<CChannel*>(m_table->GetAt(i))->GetDriver() == driver) ++count;
  }
  // Asks whether one more channel would be too many: with a maximum of 2, two channels in the
  // table make the driver full.
  return count >= most;
}

// A page gets its window when it is first shown, so the page is activated briefly and the former
// one restored. A page outside the sheet is left alone.
void CChannelPropertySheet::EnsurePageWindow(CPropertyPage& page) {
  if (page.m_hWnd != nullptr || GetPageIndex(&page) < 0) return;
  CPropertyPage* current = GetActivePage();
  SetActivePage(&page);
  if (current != nullptr) SetActivePage(current);
}

void CChannelPropertySheet::ApplyPages() {
  CDriver* driver = m_channel->GetDriver();
  const DWORD flags = driver != nullptr ? driver->GetFlags() : 0;
  m_generalPage.OnOK();
  if (IsSerial(driver)) {
    m_serialPage.OnOK();
    if (OffersModem(driver)) {
      // The modem page is written even if the user did not open it, so its window must be made
      // first.
      EnsurePageWindow(m_modemPage);
      m_modemPage.OnOK();
    }
    if ((flags & kDriverFlagRtsManual) != 0) m_rtsPage.OnOK();
  }
  // These pages run even when the sheet did not attach them, so their OnOK must cope with having
  // no window.
  m_encapsulationPage.OnOK();
  m_unsolicitedPage.OnOK();
  m_networkAdapterPage.OnOK();
  m_writeOptimizationPage.OnOK();
  if (!HasChannelPages(driver)) return;
  // Cleared before the driver's pages run, so that the flag then shows what this pass changed.
  if (CCustomProp* prop = m_channel->GetCustomProp()) prop->SetModified(false);
  for (CDriverPageEntry* entry : EntriesOf(driver)) {
    // Pages never opened hold no input and are skipped. A refusal becomes an exception, so that
    // OnApplyNow restores the whole channel.
    if (entry->page->m_hWnd != nullptr && !entry->page->OnApply()) throw std::runtime_error("page refused");
  }
}

void CChannelPropertySheet::OnApplyNow() {
  if (!m_review) {
    CPropertyPage* active = GetActivePage();
    // Validated before the undo step is opened, so that returning here leaves no step pending.
    if (active != nullptr && !active->UpdateData(TRUE)) return;
    if (m_editor != nullptr) {
      m_editor->BeginUndoEdit();
      m_editor->RecordUndoObject(m_channel);
    }
  }
  CMemFile backup(kChannelBackupGrowBytes);
  // Saves the channel before the pages write to it, because a later page can fail after earlier
  // ones have already changed it.
  m_channel->Save(&backup, true);
  try {
    ApplyPages();
  } catch (...) {
    if (!m_review && m_editor != nullptr) m_editor->CancelUndo();
    // The file position stands at the end after Save, so it is rewound before the channel is read
    // back.
    backup.SeekToBegin();
    m_channel->Load(&backup, true);
    // In review mode the caller learns of the failure by the exception; otherwise by the Apply
    // button, which stays enabled.
    if (m_review) throw;
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
    return;
  }
  if (!m_review) {
    model::NotifyObjectChanged(m_channel);
    if (m_editor != nullptr) m_editor->CommitUndo();
  }
  for (int i = 0; i < GetPageCount(); ++i) {
    // Turns Cancel into Close on the pages that exist, since the applied changes can no longer be
    // cancelled.
    if (GetPage(i)->m_hWnd != nullptr) GetPage(i)->CancelToClose();
  }
  // The disabled button is also the sign of success that OnOkButton looks for.
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(FALSE);
}

void CChannelPropertySheet::OnOkButton() {
  if (m_review) {
    // Walking from the last page to the first opens each page, so ApplyPages finds the driver
    // pages' windows. A failed page change, as when the page being left refuses its input, ends
    // the attempt with the sheet open.
    for (int i = GetPageCount() - 1; i >= 0; --i) {
      if (!SetActivePage(i)) return;
    }
    try {
      OnApplyNow();
    } catch (...) {
      return;
    }
    EndDialog(IDOK);
    return;
  }
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  if (apply != nullptr && apply->IsWindowEnabled()) OnApplyNow();
  // Reads the button again after the apply: still enabled means it failed and the sheet stays
  // open. With nothing to apply it was disabled from the start and the sheet closes at once.
  if (apply == nullptr || !apply->IsWindowEnabled()) EndDialog(IDOK);
}

}  // namespace nx::ui::channels
