#include "drivers/usercfg/txndrv/editor_launcher.h"

#include <array>

#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/global_swap_file.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/files/file.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/sync/sync_objects.h"
#include "platform/sync/wait_any.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/page_opening.h"
#include "platform/ui/shell_execute.h"
#include "tools/txnedit/model/editor_exchange.h"

namespace nx::txndrv {
namespace {

using nx::sync::WaitSource;

// The slice of the launching thread's wait between two pumps of its messages.
constexpr DWORD kWaitSliceMs = 10;

enum EventIndex : std::size_t {
  kAreClear,
  kClear,
  kNotClear,
  kUpdateReady,
  kGotUpdate,
  kClosed,
  kShutdown,
  kEventCount
};
constexpr std::array<const char16_t*, kEventCount> kEventNames{
    txn::kAreClearToUpdateEvent, txn::kClearToUpdateEvent, txn::kNotClearToUpdateEvent, txn::kUpdateReadyEvent,
    txn::kGotUpdateEvent,        txn::kEditorClosedEvent,  txn::kShutdownEvent};

}  // namespace

// What the watcher thread uses, kept by it too: a watcher let go after its bound keeps it.
struct CTxnEditorLauncher::Exchange {
  Exchange() : globalSwap(GlobalData()) {}

  nx::sync::NamedObjectScope scope;
  std::array<std::unique_ptr<nx::sync::NamedEvent>, kEventCount> events;
  CEvent stop;  // auto-reset, unnamed: ends the watcher
  std::u16string deviceSwapPath;
  CFile deviceSwap;
  bool deviceSwapOpen = false;
  GlobalSwapFile globalSwap;
  std::shared_ptr<txn::CTxnDeviceProfile> profile;  // of the run; set before the watcher starts
  std::atomic<bool> updated = false;

  nx::sync::NamedEvent& Event(EventIndex index) { return *events[index]; }
  void Watch();
  void OnClearToUpdateQuery();
  void OnUpdateReady();
};

EditorPlaces DriverEditorPlaces() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  std::u16string_view driverFolder = nx::paths::Folder(module);
  if (!driverFolder.empty()) driverFolder.remove_suffix(1);
  const std::u16string_view installation = nx::paths::Folder(driverFolder);
  return {.program = installation.empty() ? std::u16string() : nx::paths::Join(installation, u"utilities/txnedit"),
          .scope = nx::sync::ServerInstanceScope()};
}

CTxnEditorLauncher::CTxnEditorLauncher(EditorPlaces places)
    : m_exchange(std::make_shared<Exchange>()), m_program(std::move(places.program)) {
  Exchange& x = *m_exchange;
  x.scope = places.scope;
  for (std::size_t i = 0; i < kEventCount; ++i) x.events[i] = txn::OpenExchangeEvent(places.scope, kEventNames[i]);
  x.deviceSwapPath = txn::DeviceSwapPath(places.scope);
  x.deviceSwapOpen = !x.deviceSwapPath.empty() &&
                     x.deviceSwap.Open(x.deviceSwapPath.c_str(), CFile::modeCreate | CFile::modeReadWrite |
                                                                     CFile::shareDenyNone | CFile::modeOwnerOnly);
  if (!x.deviceSwapOpen) FwLogMessage(strings::kSwapFileNotCreated);
  const std::u16string globalPath = txn::GlobalSwapPath(places.scope);
  if (!globalPath.empty()) x.globalSwap.Create(globalPath);
}

CTxnEditorLauncher::~CTxnEditorLauncher() {
  EndEditorRun();
  StopWatcher();
  Exchange& x = *m_exchange;
  if (x.deviceSwapOpen) {
    x.deviceSwap.Abort();
    try {
      CFile::Remove(x.deviceSwapPath.c_str());
    } catch (...) {
      // Already gone: nothing is left to delete.
    }
  }
  x.globalSwap.Close();
  for (auto& event : x.events) {
    if (event != nullptr) event->Unlink();
  }
}

bool CTxnEditorLauncher::RunEditor(const std::shared_ptr<txn::CTxnDeviceProfile>& profile) {
  Exchange& x = *m_exchange;
  if (m_running) {
    WaitForEditor();
    return x.updated;
  }
  if (profile == nullptr) return false;
  if (!x.deviceSwapOpen) {
    FwMessageBox(strings::kSwapFileMissing);
    return false;
  }
  for (const auto& event : x.events) {
    if (event == nullptr) return false;
  }
  x.updated = false;
  if (!profile->SaveWithHeader(&x.deviceSwap)) return false;
  x.globalSwap.Write();
  // Signals left from an earlier run do not count for this one.
  for (const EventIndex stale : {kAreClear, kUpdateReady, kClosed, kShutdown}) x.Event(stale).Reset();
  x.profile = profile;
  if (!m_watcher.Start([exchange = m_exchange] { exchange->Watch(); })) {
    x.profile.reset();
    return false;
  }
  if (!StartEditor()) {
    FwLogMessage(strings::kEditorMissing);
    StopWatcher();
    return false;
  }
  WaitForEditor();
  return x.updated;
}

bool CTxnEditorLauncher::StartEditor() {
  if (m_program.empty()) return false;
  m_editor = nx::ui::ChildProcess::Start({nx::paths::ToOs(m_program), nx::paths::ToOs(m_exchange->deviceSwapPath),
                                          nx::text::Utf16ToUtf8(m_exchange->scope.instance)});
  if (m_editor == nullptr) return false;
  m_running = true;
  return true;
}

void CTxnEditorLauncher::WaitForEditor() {
  bool addressShown = false;
  while (m_running) {
    std::array<WaitSource, 2> sources{WaitSource::Named(m_exchange->Event(kClosed)),
                                      WaitSource::Process(m_editor->ProcessFd())};
    const std::size_t count = m_editor->ProcessFd() >= 0 ? 2 : 1;
    const DWORD result = nx::sync::WaitForAny(std::span(sources.data(), count), kWaitSliceMs);
    // The editor's first line is its page's address, also when it is already gone again.
    if (!addressShown) {
      if (const auto address = m_editor->ReadLine(0)) {
        nx::ui::OpenPageInNewTab(*address);
        addressShown = true;
      }
    }
    if (result == WAIT_TIMEOUT && !m_editor->HasEnded()) {
      nx::ui::PumpMessages();
      continue;
    }
    m_running = false;
    m_editor.reset();
    StopWatcher();
  }
}

void CTxnEditorLauncher::StopWatcher() {
  if (!m_watcher.Owned()) return;
  m_exchange->stop.SetEvent();
  if (!m_watcher.JoinOrRetire(kWatcherStopMs)) {
    FwLogFormatted(u"The transaction editor's watcher did not stop in time; it ends on its own.");
  }
  m_exchange->profile.reset();
}

void CTxnEditorLauncher::EndEditorRun() {
  if (!m_running) return;
  m_exchange->Event(kShutdown).Set();
  m_running = false;
  m_editor.reset();
}

void CTxnEditorLauncher::Exchange::Watch() {
  const std::array<WaitSource, 3> sources{WaitSource::Object(stop), WaitSource::Named(Event(kUpdateReady)),
                                          WaitSource::Named(Event(kAreClear))};
  for (;;) {
    const DWORD result = nx::sync::WaitForAny(sources, INFINITE);
    if (result == WAIT_OBJECT_0 + 1) {
      OnUpdateReady();
    } else if (result == WAIT_OBJECT_0 + 2) {
      OnClearToUpdateQuery();
    } else {
      return;
    }
  }
}

void CTxnEditorLauncher::Exchange::OnClearToUpdateQuery() {
  CTableObj* device = profile->GetDevice();
  const bool clear = device == nullptr || device->GetRefCount() == 0;
  Event(clear ? kClear : kNotClear).Set();
}

// The profile is replaced only by a file a scratch read found whole: a damaged one leaves the
// device's profile as it was.
void CTxnEditorLauncher::Exchange::OnUpdateReady() {
  txn::CTxnDeviceProfile scratch;
  const bool whole = scratch.LoadWithHeader(&deviceSwap, txn::ProfileVersions::kAny);
  if (whole && profile->LoadWithHeader(&deviceSwap, txn::ProfileVersions::kAny)) {
    updated = true;
  } else {
    CString device;
    if (profile->GetDevice() != nullptr) profile->GetDevice()->GetQualifiedName(device);
    FwLogFormatted(u"The profile the transaction editor handed over for device '%s' was not taken.",
                   static_cast<const WCHAR*>(device));
  }
  Event(kGotUpdate).Set();
  if (!globalSwap.Reload()) FwLogMessage(strings::kGlobalFileNotLoaded);
}

CTxnEditorLauncher& EditorLauncher() {
  static CTxnEditorLauncher launcher(DriverEditorPlaces());
  return launcher;
}

}  // namespace nx::txndrv
