/*
 * Runs the device thread's turns: a pending tag generation takes a whole turn, otherwise requests
 * are collected under the slot, their ADS calls run outside it and the results are applied under
 * the slot again. PrepareDevice fills the members that describe the current device, and Target and
 * RunCycle rely on it having run. The first request that differs in device or direction waits in
 * m_heldOver and opens the next cycle.
 */
#include "drivers/twincat_optilogic/adsdrv/channel/channel.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/twincat_optilogic/adsdrv/channel/file_cycle.h"
#include "drivers/twincat_optilogic/adsdrv/channel/symbolic_cycle.h"
#include "drivers/twincat_optilogic/adsdrv/generation/tag_generation.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/tags/failure_codes.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_completion.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "drivers/twincat_optilogic/adsdrv/transport/handle_registry.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::adsdrv {
namespace {

constexpr DWORD kCyclePauseMs = 10;

// The framework's request kinds.
constexpr int kAnyRequest = 0;
constexpr int kReadsOnly = 1;
constexpr int kWritesOnly = 2;

CString FailureText() {
  CString text;
  text.LoadString(strings::kMemoryAllocationError);
  return text;
}

int ModelOf(CDevice& device) {
  const WCHAR* name = device.GetModel();
  return name != nullptr ? ModelIndex(name) : -1;
}

}  // namespace

CAdsChannel::CAdsChannel(kit::ChannelSlot slot, const CAdsLibrary& library, CAdsHandleRegistry& registry)
    : ChannelObject(std::move(slot)),
      m_library(library),
      m_registry(registry),
      m_generation(nx::kit::HandToServer(Context()), FailureText()) {
  // Started in the body, after every member is built, because Turn uses them from the other
  // thread.
  if (!m_worker.Start([this] { Turn(); })) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "device thread");
  }
}

CAdsChannel::~CAdsChannel() {
  // The worker stops first: Turn uses m_cycle and m_heldOver without a lock. The held-over request
  // was never placed in the cycle, so it is released separately.
  m_worker.Stop();
  m_cycle.GiveBack();
  if (m_heldOver != nullptr) FwReleaseRequest(m_heldOver);
}

void CAdsChannel::Turn() {
  m_registry.SendDue();
  if (CDevice* device = TakePendingGeneration()) {
    GenerateTags(*device);
    // Returns without the pause; requests wait for a later turn.
    return;
  }
  // Starts false, so no calls are made unless CollectRequests reports a cycle.
  bool collected = false;
  UnderOwnSlot([&] { collected = CollectRequests(); });
  if (collected) {
    RunCycle();
    UnderOwnSlot([&] { m_cycle.Apply(m_registry); });
  }
  m_worker.Pause(kCyclePauseMs);
}

// Copies the address and attempts as PrepareDevice last left them, so a target must be built after
// the device is prepared and not be kept for another device.
AdsTarget CAdsChannel::Target() const {
  return {.library = m_library,
          .address = m_address,
          .attempts = m_attempts,
          .diagnostics = Channel(),
          .stop = m_worker.StopEvent()};
}

void CAdsChannel::AutoGenerateTagDatabase(CDevice* device) {
  std::lock_guard lock(m_lock);
  // There is room for one device: a second call before the next turn replaces the first, and
  // repeated calls for the same device give one generation.
  m_pendingGeneration = device;
}

CDevice* CAdsChannel::TakePendingGeneration() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_pendingGeneration, nullptr);
}

void CAdsChannel::GenerateTags(CDevice& device) {
  PrepareDevice(device);
  AdsTarget target = Target();
  auto* settings = dynamic_cast<CAdsDeviceSettings*>(device.GetCustomProp());
  m_generation.Run(&device, [&](CTagDatabaseContainer& tags) {
    // Without settings of the expected type the generation fails with no message of its own; a
    // failed build passes its error text on.
    if (settings == nullptr) return false;
    nx::kit::TagBuilder builder(tags);
    CString error;
    if (BuildTagDatabase(*settings, device, target, builder, error)) return true;
    tags.SetMessageText(error);
    return false;
  });
  UnderOwnSlot([&] { m_generation.Poll(); });
}

bool CAdsChannel::CollectRequests() {
  m_requests.clear();
  m_device = nullptr;
  bool more = true;
  // The held-over request goes first, ahead of newer ones from the framework, and the exchange
  // empties the place for this cycle's own leftover.
  if (CScanTag* held = std::exchange(m_heldOver, nullptr)) {
    if (held->device == nullptr) {
      FailWithoutDevice(*held);
      return false;
    }
    more = Place(held);
  }
  while (more) {
    // The first request may be of either kind and decides m_writes; after that only the same kind
    // is asked for, so a cycle opened by a write asks for kWritesOnly.
    const int kind = m_device == nullptr ? kAnyRequest : m_writes ? kWritesOnly : kReadsOnly;
    CScanTag* request = FwGetNextRequest(Context(), kind);
    if (request == nullptr) break;
    if (request->device == nullptr) {
      FailWithoutDevice(*request);
      // A request without a device is completed at once and takes no room in the cycle.
      continue;
    }
    more = Place(request);
  }
  m_cycle.Reset(m_requests, m_writes);
  return m_device != nullptr;
}

void CAdsChannel::FailWithoutDevice(CScanTag& request) {
  if (request.flags.writeRequest) {
    ReportWriteFailure(request, kNoDevice, m_registry);
  } else {
    ReportReadFailure(request, kNoDevice, m_registry);
  }
}

bool CAdsChannel::Place(CScanTag* request) {
  const bool write = request->flags.writeRequest;
  if (m_device == nullptr) {
    PrepareDevice(*request->device);
    m_writes = write;
  } else if (request->device != m_device || write != m_writes) {
    // One place is enough, since the false returned here ends the collecting loop.
    m_heldOver = request;
    return false;
  }
  m_requests.push_back(request);
  const int limit = m_model == kModelBcBx ? kFileCycleLimit : kSymbolicCycleLimit;
  // With a limit of 100 and 10 consecutive writes a cycle takes 10 writes. A missing channel or a
  // count below 1 divides by 1. If the quotient is 0, one write still goes through, because the
  // request is added before the comparison.
  const int writeLimit = limit / std::max(Channel() != nullptr ? Channel()->GetMaxConsecutiveWrites() : 1, 1);
  return static_cast<int>(m_requests.size()) < (m_writes ? writeLimit : limit);
}

void CAdsChannel::PrepareDevice(CDevice& device) {
  m_device = &device;
  m_model = ModelOf(device);
  m_attempts = kit::RequestAttempts::Of(device);
  m_address = AmsAddressOf(device);
  auto* settings = dynamic_cast<CAdsDeviceSettings*>(device.GetCustomProp());
  // Cleared first, so a device without settings does not inherit the options of the device before
  // it.
  m_opc = {};
  if (settings != nullptr) m_opc = {OpcSettingsOf(*settings), settings->GetCompatibilityMap()};
  // The library's time-out is the process's: offered again while the library refuses it.
  const auto timeout = static_cast<DWORD>(device.GetRequestTimeout());
  if (settings != nullptr && settings->GetAppliedTimeout() != timeout && m_library.IsLoaded() &&
      m_library.SetTimeout(static_cast<LONG>(timeout)) == 0) {
    settings->SetAppliedTimeout(timeout);
  }
}

void CAdsChannel::RunCycle() {
  AdsTarget target = Target();
  if (m_model == kModelTwinCatPlc) {
    RunSymbolicCycle(target, m_opc, m_cycle);
    return;
  }
  auto* settings = dynamic_cast<CAdsDeviceSettings*>(m_device->GetCustomProp());
  if (settings == nullptr) {
    m_cycle.FailOpen(kRuntimeFileInvalid);
    return;
  }
  // Must precede FileCycleDeviceOf, which reads the model and the error flag this call may change.
  LoadSymbolFile(*settings);
  RunFileCycle(target, FileCycleDeviceOf(*settings), m_cycle);
}

void CAdsChannel::LoadSymbolFile(CAdsDeviceSettings& settings) {
  if (settings.GetModel() != nullptr) return;
  CString reason;
  if (settings.ReloadSymbolFile(reason)) {
    settings.SetRuntimeErrorReported(false);
    return;
  }
  if (settings.IsRuntimeErrorReported()) return;
  CString device;
  // At(0) needs a cycle that is not empty; CollectRequests returns true only after Place has added
  // a request.
  m_cycle.At(0).GetDeviceName(device);
  FwLogMessage(strings::kNoRuntimeInformation, static_cast<const WCHAR*>(device), static_cast<const WCHAR*>(reason));
  settings.SetRuntimeErrorReported(true);
}

}  // namespace nx::adsdrv
