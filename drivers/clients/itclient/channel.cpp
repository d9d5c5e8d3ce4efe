/*
 * Serves the channel's tag requests on a worker thread and runs tag imports beside it. The
 * server's Tick drives both: it starts the worker, then either polls a running import, starts a
 * requested one or wakes the worker for a pass. A pass takes requests from the server's queue,
 * serves each through the connection of its device and reports the result back. The lock guards
 * the flags and the pending import device and isn't held while requests are served.
 */
#include "drivers/clients/itclient/channel.h"

#include <thread>

#include "common/contract/device.h"
#include "drivers/clients/itclient/addresses.h"
#include "drivers/clients/itclient/browser_import.h"
#include "drivers/clients/itclient/connection.h"
#include "drivers/clients/itclient/import.h"
#include "drivers/clients/itclient/settings.h"
#include "drivers/clients/itclient/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/message_queue.h"

namespace nx::itclient {
namespace {

// The error code a refused import thread reports.
constexpr int kNoThreadError = 8;

CString ThreadFailureText() {
  CString format;
  format.LoadString(strings::kLowResources);
  CString text;
  text.Format(format, kNoThreadError);
  return text;
}

}  // namespace

CInTouchChannel::CInTouchChannel(kit::ChannelSlot slot)
    : ChannelObject(std::move(slot)), m_import(nx::kit::HandToServer(Context()), ThreadFailureText()) {}

void CInTouchChannel::AutoGenerateTagDatabase(CDevice* device) {
  std::lock_guard lock(m_lock);
  // Just notes the device; a later Tick starts the import. A second request before that replaces
  // the first.
  m_importDevice = device;
}

void CInTouchChannel::Tick(DWORD) {
  std::lock_guard lock(m_lock);
  if (!m_started) {
    // When the thread can't be started, m_started stays false and the next tick tries again.
    m_started = m_worker.Start([this] { Turn(); });
    if (!m_started) return;
  }
  if (m_busy) return;
  // While an import runs, the tick polls it and returns without waking the worker.
  if (m_import.Busy()) {
    m_import.Poll();
    return;
  }
  if (m_importDevice != nullptr) {
    CDevice* device = m_importDevice;
    // Cleared before the start, so that one request leads to one import.
    m_importDevice = nullptr;
    m_import.Start(device, [this, device](CTagDatabaseContainer& tags) { return Import(device, tags); });
    return;
  }
  m_worker.Wake();
}

void CInTouchChannel::Turn() {
  // Sleeps without a time limit until Tick wakes the worker; a false result ends the turn without
  // a pass.
  if (!m_worker.Pause(INFINITE)) return;
  {
    std::lock_guard lock(m_lock);
    m_busy = true;
  }
  ProcessRequests();
  {
    std::lock_guard lock(m_lock);
    m_busy = false;
  }
  MSG message{};
  // Empties this thread's message queue after each pass, without waiting for new messages.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageW(&message);
    std::this_thread::yield();
  }
}

void CInTouchChannel::ProcessRequests() {
  // The bound keeps one pass from running on while new requests keep arriving; what is left waits
  // for the next wake.
  for (int handled = 0; handled < kRequestsPerPass; ++handled) {
    CScanTag* record = nullptr;
    UnderOwnSlot([&] { record = FwGetNextRequest(Context(), 0); });
    if (record == nullptr) return;
    // Read before serving, so that the completion below follows the kind of request that was
    // fetched.
    const bool write = record->flags.writeRequest;
    const bool served = Serve(*record);
    UnderOwnSlot([&] {
      if (write) {
        FwCompleteWrite(record, served, true, CScanTag::kHandleList, true);
      } else if (served) {
        FwTagUpdate(record, true, nullptr, nullptr);
      } else {
        FwTagInvalidate(record, nullptr, nullptr);
      }
    });
    std::this_thread::yield();
    // A failed request ends the pass, so the remaining ones don't each run into the same failure
    // now.
    if (!served) return;
  }
}

bool CInTouchChannel::Serve(CScanTag& record) {
  CInTouchDeviceSettings* settingsObject = SettingsOf(record.device);
  if (settingsObject == nullptr) return false;
  const DeviceSettings settings = settingsObject->Get();
  // The shared pointer keeps the connection alive for this request even if the settings get
  // another one meanwhile.
  const std::shared_ptr<CPointAccessConnection> connection = settingsObject->GetConnection();
  const bool prepared = connection->PreparePoint(record, settings, m_wasConnected);
  // Set on success too, which clears the device's error state as soon as a point can be prepared
  // again.
  record.device->SetErrorState(!prepared);
  if (!prepared) return false;
  return record.flags.writeRequest ? connection->WriteTag(record, settings) : connection->ReadTag(record, settings);
}

bool CInTouchChannel::Import(CDevice* device, CTagDatabaseContainer& tags) {
  CInTouchDeviceSettings* settingsObject = SettingsOf(device);
  if (settingsObject == nullptr) return false;
  const DeviceSettings settings = settingsObject->Get();
  ImportTarget target(ImportOptionsOf(settings, IsReadOnlyModel(device->GetModel())), tags);
  if (settings.importMethod == kImportCsv) {
    ImportCsvFile(settings.csvFile, target);
  } else if (settings.importMethod == kImportProject) {
    CBrowserTagImporter importer(BrowserProgram(), BrowserScope());
    importer.Run(settings.projectFolder, target);
  }
  // Reached whatever the import itself yielded; false is kept for a device without settings.
  return true;
}

}  // namespace nx::itclient
