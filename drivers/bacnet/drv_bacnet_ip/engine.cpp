// The channel engine's thread and passes.
#include "drivers/bacnet/drv_bacnet_ip/engine.h"

#include <exception>
#include <set>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/bacnet/drv_bacnet_ip/client_settings.h"
#include "drivers/bacnet/drv_bacnet_ip/csv_import.h"
#include "drivers/bacnet/drv_bacnet_ip/device_id.h"
#include "drivers/bacnet/drv_bacnet_ip/local_addresses.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"
#include "drivers/bacnet/drv_bacnet_ip/tag_generator.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring.h"

namespace nx::bacnet {
namespace {

// FwGetNextRequest's kinds.
constexpr int kAnyRequest = 0;
constexpr int kReadsOnly = 1;
constexpr int kWritesOnly = 2;

}  // namespace

CBacnetEngine::CBacnetEngine(kit::ChannelSlot slot)
    : ChannelObject(std::move(slot)), m_generation(kit::HandToServer(Context()), CString()) {}

CBacnetEngine::~CBacnetEngine() {
  // Every wait of the thread ends at the stop.
  m_worker.Stop();
  if (m_partWrite != nullptr) FwReleaseRequest(m_partWrite);
  if (m_covTag != nullptr) FwReleaseRequest(m_covTag);
  for (auto& [device, requests] : m_devices) requests->ReleaseAll();
  m_devices.clear();
}

void CBacnetEngine::Tick(DWORD) {
  m_generation.Poll();
  if (m_startTried) return;
  m_startTried = true;
  m_threadStarted = m_worker.Start([this] { Turn(); });
}

void CBacnetEngine::DecodeTagValue(CScanTag* record) {
  if (record == nullptr) return;
  // A member whose part is not in its property's value goes bad with its block.
  bool good = false;
  try {
    good = MemMapRead(*record);
  } catch (const std::exception&) {
    FwLogFormatted(u"BACnet - CStateMachine::MemMapRead Exception.");
  }
  record->flags.lastReadGood = good;
}

void CBacnetEngine::Turn() {
  if (m_failed) {
    m_worker.Pause(INFINITE);  // until the channel goes
    return;
  }
  if (!m_worker.Pause(kPassMs)) return;
  try {
    Pass();
  } catch (const std::exception&) {
    FwLogFormatted(u"BACnet - CStateMachine::ThreadProc Exception.");
    m_failed = true;
    UnderOwnSlot([this] { FailAll(); });
  }
}

// Nothing the engine holds keeps its last value as if it were still good.
void CBacnetEngine::FailAll() {
  if (m_partWrite != nullptr) FailRequest(*std::exchange(m_partWrite, nullptr));
  if (m_covTag != nullptr) FailRequest(*std::exchange(m_covTag, nullptr));
  for (auto& [device, requests] : m_devices) requests->FailAll();
}

void CBacnetEngine::Pass() {
  if (m_state == State::SendReads || m_state == State::SendWrites) RefreshBatchDevices();
  // A request of one tag binds its device first, outside the channel table.
  CDevice* single = nullptr;
  if (m_state == State::ReadWholeProperty) single = m_partWrite->device;
  if (m_state == State::Subscribe) single = m_covTag->device;
  if (m_state == State::StartGeneration) single = m_generating;
  if (single != nullptr) RequestsOf(*single).Refresh(ClientSettingsOf(*single, m_channelSettings, m_broadcast));
  UnderOwnSlot([this] {
    RunState();
    StepDevices();
  });
}

void CBacnetEngine::RunState() {
  switch (m_state) {
    case State::Dispatch:
      Dispatch();
      break;
    case State::SendReads:
      for (auto& [device, requests] : m_devices) requests->SendReadBatch();
      m_state = State::WaitReads;
      break;
    case State::SendWrites:
      for (auto& [device, requests] : m_devices) requests->SendWriteBatch();
      m_state = State::WaitWrites;
      break;
    case State::WaitReads:
    case State::WaitWrites:
      if (!AnyBusy()) m_state = State::Dispatch;
      break;
    case State::ReadWholeProperty:
      if (!RequestsOf(*m_partWrite->device).ReadWholeProperty(*m_partWrite)) return EndPartWrite(true);
      m_state = State::WaitWholeProperty;
      break;
    case State::WaitWholeProperty:
      if (RequestsOf(*m_partWrite->device).Busy()) break;
      if (const MemMap* values = DeviceValues(m_partWrite->device);
          values == nullptr || !values->IsValid(TagFields<BacnetTagFields>(*m_partWrite).Key())) {
        return EndPartWrite(true);
      }
      m_state = State::WritePart;
      break;
    case State::WritePart:
      EndPartWrite(!RequestsOf(*m_partWrite->device).AddToWriteBatch(*m_partWrite));
      break;
    case State::Subscribe:
    case State::WaitSubscription:
    case State::AwaitFirstValue:
      RunCovState();
      break;
    case State::StartGeneration:
      m_objects.clear();
      m_reader = std::make_unique<ObjectListReader>(RequestsOf(*m_generating), DeviceSettingsOf(*m_generating));
      m_reader->Start(m_objects);
      m_state = State::ReadObjects;
      [[fallthrough]];
    case State::ReadObjects:
      if (!m_reader->Step()) FinishGeneration();
      break;
    case State::ImportFile: {
      m_objects.clear();
      const BacnetDeviceSettings settings = DeviceSettingsOf(*m_generating);
      const WCHAR* text = m_generating->GetStringId();
      if (const std::optional<DeviceId> id = ParseDeviceId(text != nullptr ? text : u"")) {
        ImportCsvFile(settings.importFile, id->instance, m_objects);
      }
      FinishGeneration();
      break;
    }
  }
}

void CBacnetEngine::FinishGeneration() {
  CDevice& device = *std::exchange(m_generating, nullptr);
  if (m_reader != nullptr) {
    if (m_reader->CommunicationError()) {
      FwLogMessage(strings::kImportIncomplete);
    } else if (!RequestsOf(device).Bound()) {
      FwLogMessage(strings::kImportNotDiscovered);
    }
  }
  m_reader.reset();
  m_state = State::Dispatch;
  CString name;
  device.GetQualifiedName(name);
  m_generation.Run(&device, [objects = std::exchange(m_objects, {}), settings = DeviceSettingsOf(device),
                             name](CTagDatabaseContainer& tags) {
    kit::TagBuilder builder(tags, false);
    GenerateTags(objects, settings, name, builder);
    return true;
  });
}

void CBacnetEngine::RunCovState() {
  DeviceRequests& requests = RequestsOf(*m_covTag->device);
  switch (m_state) {
    case State::Subscribe:
      requests.SendSubscription(*m_covTag);
      m_state = State::WaitSubscription;
      return;
    case State::WaitSubscription:
      if (requests.Busy()) return;
      if (requests.SubscriptionDue(*m_covTag)) {
        // It did not take: the tag is polled from now on.
        requests.FallBackToPolling(*m_covTag);
        return EndCovRead(false);
      }
      if (requests.CovValue(*m_covTag)) return EndCovRead(true);
      m_firstValueLeftMs = m_covTag->device->GetRequestTimeout();
      m_state = State::AwaitFirstValue;
      return;
    case State::AwaitFirstValue:
      if (requests.CovValue(*m_covTag)) return EndCovRead(true);
      m_firstValueLeftMs -= static_cast<int>(kPassMs);
      if (m_firstValueLeftMs <= 0) EndCovRead(false);
      return;
    default:
      return;
  }
}

void CBacnetEngine::EndCovRead(bool updated) {
  CScanTag* record = std::exchange(m_covTag, nullptr);
  m_state = State::Dispatch;
  if (updated) return FwTagUpdate(record, true, nullptr, nullptr);
  FwTagInvalidate(record, nullptr, nullptr);
}

bool CBacnetEngine::TakeCovRead(CScanTag& record, DeviceRequests& requests) {
  if (requests.SubscriptionDue(record)) {
    m_covTag = &record;
    m_state = State::Subscribe;
    return true;
  }
  if (!FwGetDeviceErrorState(record.device) && m_networkReady) {
    if (requests.CovValue(record)) {
      FwTagUpdate(&record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
    return false;
  }
  // The device or the network failed meanwhile: the next read subscribes again.
  requests.DropSubscription(record);
  FwTagInvalidate(&record, nullptr, nullptr);
  return false;
}

void CBacnetEngine::EndPartWrite(bool failed) {
  if (failed) FailRequest(*m_partWrite);
  m_partWrite = nullptr;
  m_state = AnyWrites() ? State::SendWrites : State::Dispatch;
}

void CBacnetEngine::Dispatch() {
  m_networkReady = OpenNode();
  if (Context() == nullptr) return;
  if (m_generateFor != nullptr && !m_generation.Busy()) {
    m_generating = std::exchange(m_generateFor, nullptr);
    const bool fromFile = DeviceSettingsOf(*m_generating).importMethod == ImportMethod::CsvFile;
    m_state = fromFile ? State::ImportFile : State::StartGeneration;
    return;
  }
  int kind = kAnyRequest;
  int answered = 0;
  while (answered < kAnswersPerPass) {
    CScanTag* record = FwGetNextRequest(Context(), kind);
    if (record == nullptr) return;
    // One pass collects one kind of request.
    kind = record->flags.writeRequest ? kWritesOnly : kReadsOnly;
    if (Take(*record, answered)) return;
  }
}

bool CBacnetEngine::Take(CScanTag& record, int& answered) {
  const BacnetTagFields& fields = TagFields<BacnetTagFields>(record);
  const bool write = record.flags.writeRequest;
  if (!write && fields.blockMember && !record.flags.blockRecord) {
    // A part of a property handed alone: from its property's shared value, without traffic.
    if (MemMapRead(record)) {
      FwTagUpdate(&record, true, nullptr, nullptr);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
    ++answered;
    return false;
  }
  if (!write && fields.relinquish) {
    // Relinquishing is write-only: the tag keeps the value it has.
    FwTagUpdate(&record, false, nullptr, nullptr);
    ++answered;
    return false;
  }
  if (record.device == nullptr) {
    FailRequest(record);
    return true;
  }
  if (write && fields.partOfProperty && !fields.prioritySlot) {
    // The whole property goes with the part changed: it is read first when it never was.
    if (const MemMap* values = DeviceValues(record.device); values == nullptr || !values->IsValid(fields.Key())) {
      m_partWrite = &record;
      m_state = State::ReadWholeProperty;
      return true;
    }
  }
  DeviceRequests& requests = RequestsOf(*record.device);
  if (!write && fields.servedByCov) {
    if (TakeCovRead(record, requests)) return true;
    ++answered;
    return false;
  }
  if (write) {
    if (!requests.AddToWriteBatch(record)) {
      FailRequest(record);
      return true;
    }
    m_state = State::SendWrites;
    return requests.WriteBatchFull();
  }
  if (!requests.AddToReadBatch(record)) {
    FailRequest(record);
    return true;
  }
  m_state = State::SendReads;
  return requests.ReadBatchFull();
}

bool CBacnetEngine::OpenNode() {
  if (Channel() == nullptr) return false;
  DWORD adapter = kDefaultAdapter;
  Channel()->GetNetworkAdapterInfo(&adapter);
  if (m_adapter != adapter) {
    // The machine's address list is read again only when the channel's adapter changes.
    m_adapter = adapter;
    m_adapterIp = BindAddress(adapter);
    m_broadcast = BroadcastAddress(adapter);
  }
  auto* prop = dynamic_cast<CBacnetChannelProp*>(Channel()->GetCustomProp());
  m_channelSettings = prop != nullptr ? prop->Get() : BacnetChannelSettings{};
  if (!m_adapterIp) return false;
  m_endpoint = {
      .network = m_channelSettings.networkNumber,
      .ip = *m_adapterIp,
      .port = m_channelSettings.udpPort,
      .bbmdIp = m_channelSettings.foreignDevice ? std::optional(m_channelSettings.bbmdAddress) : std::nullopt};
  return m_node.Open(m_endpoint, m_broadcast);
}

void CBacnetEngine::OnBindFailed(int) {
  const std::uint32_t ip = m_endpoint.ip;
  CString where;
  where.Format(u"IP: %d.%d.%d.%d, Port: %d", static_cast<int>(ip >> 24), static_cast<int>((ip >> 16) & 0xFF),
               static_cast<int>((ip >> 8) & 0xFF), static_cast<int>(ip & 0xFF), static_cast<int>(m_endpoint.port));
  FwLogMessage(strings::kBindFailed, static_cast<const WCHAR*>(where));
}

void CBacnetEngine::RefreshBatchDevices() {
  for (auto& [device, requests] : m_devices) {
    const bool due = m_state == State::SendReads ? requests->HasReads() : requests->HasWrites();
    if (due) requests->Refresh(ClientSettingsOf(*device, m_channelSettings, m_broadcast));
  }
}

bool CBacnetEngine::AnyWrites() const {
  for (const auto& [device, requests] : m_devices) {
    if (requests->HasWrites()) return true;
  }
  return false;
}

bool CBacnetEngine::AnyBusy() const {
  for (const auto& [device, requests] : m_devices) {
    if (requests->Busy()) return true;
  }
  return false;
}

DeviceRequests& CBacnetEngine::RequestsOf(CDevice& device) {
  std::unique_ptr<DeviceRequests>& requests = m_devices[&device];
  if (requests == nullptr) {
    requests = std::make_unique<DeviceRequests>(m_node, device, [this](DWORD ms) { return m_worker.Pause(ms); });
  }
  return *requests;
}

void CBacnetEngine::StepDevices() {
  if (Channel() == nullptr) return;
  std::set<CDevice*> present;
  for (int i = 0; CDevice* device = Channel()->GetDevice(i); ++i) {
    present.insert(device);
    RequestsOf(*device).Step();
  }
  for (auto it = m_devices.begin(); it != m_devices.end();) {
    if (present.contains(it->first)) {
      ++it;
    } else {
      it = m_devices.erase(it);
    }
  }
}

}  // namespace nx::bacnet
