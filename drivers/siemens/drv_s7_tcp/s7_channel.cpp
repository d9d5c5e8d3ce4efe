#include "drivers/siemens/drv_s7_tcp/s7_channel.h"

#include <atomic>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/siemens/drv_s7_tcp/device_prop.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/s7_messages_log.h"
#include "drivers/siemens/drv_s7_tcp/tag_fields.h"
#include "drivers/siemens/s7_common/tag_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/sync/scoped_lock.h"

namespace nx::s7tcp {
namespace {

using s7common::DecodeValue;
using s7common::EntryOf;
using s7common::SetInteger;
using s7common::StoreRead;

using Lock = nx::sync::ScopedLock<CCriticalSection>;

S7DeviceSettings SettingsOf(CDevice* device) {
  auto* prop = dynamic_cast<CS7DeviceProp*>(device->GetCustomProp());
  return prop != nullptr ? prop->Get() : S7DeviceSettings{};
}

std::uint32_t DeviceAddress(CDevice* device) {
  const WCHAR* id = device->GetStringId();
  if (id == nullptr) return 0;
  kit::TextCursor cursor(std::u16string_view{id});
  return kit::ReadIpv4(cursor).value_or(0);
}

void FailRecord(CScanTag* record) {
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
  } else {
    FwReadFailed(record, false, false);
  }
}

bool IsInternal(CScanTag* record) { return TagFields<S7TagInfo>(*record).internal != InternalTag::None; }

}  // namespace

CS7Channel::CS7Channel(kit::ChannelSlot slot)
    : ChannelObject(std::move(slot)), m_lock(nx::sync::LockLevel::kDriverChannel), m_packer(kPduBudget) {}

CS7Channel::~CS7Channel() {
  // The connections' threads end first: a result that comes meanwhile finds no channel.
  std::array<std::unique_ptr<CS7Connection>, kMaxDevices> connections;
  {
    Lock lock(m_lock);
    connections.swap(m_connections);
  }
  for (auto& connection : connections) connection.reset();
  Lock lock(m_lock);
  for (CScanTag* record : m_request) FailRecord(record);
  m_request.clear();
  if (m_leftover != nullptr) FwReleaseRequest(m_leftover);
  m_leftover = nullptr;
}

void CS7Channel::Tick(DWORD) {
  Lock lock(m_lock);
  if (!m_busy) ProcessNextRequest();
}

void CS7Channel::DecodeTagValue(CScanTag* record) {
  if (record == nullptr) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  DecodeValue(*record, {data, static_cast<std::size_t>(record->dataSize)}, m_littleEndian);
}

bool CS7Channel::DroppedAsDemoted(CScanTag* record) {
  CDevice* device = record->device;
  if (!device->IsDemoted()) return false;
  if (record->flags.writeRequest && !device->GetAutoDemotionDiscardWrites()) return false;
  FailRecord(record);
  return true;
}

CS7Channel::Added CS7Channel::AddToRequest(CScanTag* record) {
  const S7DeviceSettings settings = SettingsOf(record->device);
  m_littleEndian = settings.littleEndian;
  const bool write = record->flags.writeRequest;
  if (!write && IsInternal(record)) {
    const S7TagInfo& info = TagFields<S7TagInfo>(*record);
    if (SetInteger(*record, info.internal == InternalTag::Rack ? settings.rack : settings.slot)) {
      FwTagUpdate(record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
    return Added::Served;
  }
  // A single tag of a block is served from its block's data.
  if (!write && !record->flags.blockRecord && record->flags.inBlock) {
    if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
      const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
      DecodeValue(*record, {data, static_cast<std::size_t>(record->dataSize)}, m_littleEndian);
      FwTagUpdate(record, true, nullptr, nullptr);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
    return Added::Served;
  }
  if (m_request.empty()) m_write = write;
  if (IsNetLinkModel(record->addressType)) {
    if (!m_request.empty()) return Added::Full;
    m_request.push_back(record);
    return Added::Full;
  }
  const std::optional<JobEntry> entry = EntryOf(*record, m_littleEndian);
  const EntryCost cost = entry ? CostOf(*entry, write) : EntryCost{};
  if (!m_packer.Add(cost.request, cost.reply)) return Added::Full;
  m_request.push_back(record);
  return m_request.size() >= kPduBudget.maxItems ? Added::Full : Added::Room;
}

void CS7Channel::ProcessNextRequest() {
  m_packer.Reset();
  m_request.clear();
  CScanTag* record = m_leftover;
  m_leftover = nullptr;
  while (record != nullptr || (record = FwGetNextRequest(Context(), m_request.empty() ? 0 : (m_write ? 2 : 1)))) {
    if (DroppedAsDemoted(record)) {
      record = nullptr;
      continue;
    }
    const bool sameKind =
        m_request.empty() || (record->flags.writeRequest == m_write && record->device == m_request.front()->device);
    if (!sameKind) {
      m_leftover = record;
      break;
    }
    const Added added = AddToRequest(record);
    if (added == Added::Full && (m_request.empty() || m_request.back() != record)) {
      m_leftover = record;
      break;
    }
    record = nullptr;
    if (added == Added::Full) break;
  }
  if (!m_request.empty()) StartRequest();
}

CS7Connection* CS7Channel::ConnectionOf(CDevice* device) {
  const int number = device->GetDriverNum();
  if (number < 0 || static_cast<std::size_t>(number) >= kMaxDevices) return nullptr;
  const S7DeviceSettings s = SettingsOf(device);
  DWORD adapter = kit::kNoAdapter;
  if (Channel() != nullptr) Channel()->GetNetworkAdapterInfo(&adapter);
  const ConnectionSettings settings{
      .model = ModelIndex(device->GetModel() != nullptr ? std::u16string_view{device->GetModel()} : u""),
      .peer = {.remote = {.address = DeviceAddress(device), .port = s.port}, .adapter = adapter},
      .mpiAddress = s.mpiId,
      .connectTimeoutMs = static_cast<DWORD>(device->GetConnectTimeout()) * 1000,
      .interRequestDelayMs = static_cast<DWORD>(device->GetInterRequestDelayMS()),
      .localTsap = s.localTsap,
      .remoteTsap = s.remoteTsap,
      .linkType = s.linkType,
      .rack = s.rack,
      .slot = s.slot};
  std::unique_ptr<CS7Connection>& connection = m_connections[static_cast<std::size_t>(number)];
  if (connection != nullptr) {
    connection->UpdateSettings(settings);
    return connection.get();
  }
  const auto index = static_cast<std::size_t>(number);
  connection = std::make_unique<CS7Connection>(
      Channel(), settings, UsableSocketTimeout(FwReadRegistryDword(kRegistrySocketTimeout, kDefaultSocketTimeoutMs)),
      [finish = InSlot(&CS7Channel::Finish), index](ConnectionResult result) { finish(index, std::move(result)); });
  return connection.get();
}

void CS7Channel::StartRequest() {
  CDevice* device = m_request.front()->device;
  ConnectionRequest request{.entries = {},
                            .write = m_write,
                            .timeoutMs = static_cast<DWORD>(device->GetRequestTimeout()),
                            .attempts = kit::RequestAttempts::Of(*device)};
  std::vector<CScanTag*> encoded;
  for (CScanTag* record : m_request) {
    std::optional<JobEntry> entry = EntryOf(*record, m_littleEndian);
    if (!entry) {
      Report(record, {.failure = JobFailure::Frame, .code = 0, .errorClass = 0, .bytes = {}}, FailedStep::Job);
      FailRecord(record);
      continue;
    }
    request.entries.push_back(std::move(*entry));
    encoded.push_back(record);
  }
  m_request = std::move(encoded);
  if (m_request.empty()) return;
  CS7Connection* connection = ConnectionOf(device);
  if (connection != nullptr && connection->StartTransaction(std::move(request))) {
    m_busy = true;
    return;
  }
  // No connection to be had: the device is not responding, and the records fail.
  FwUpdateDeviceErrorState(device, true, true);
  for (CScanTag* record : m_request) FailRecord(record);
  m_request.clear();
}

void CS7Channel::Finish(std::size_t connection, ConnectionResult result) {
  Lock lock(m_lock);
  if (m_connections[connection] == nullptr || !m_busy) return;
  for (std::size_t i = 0; i < m_request.size(); ++i) {
    Complete(m_request[i], i < result.outcomes.size() ? result.outcomes[i] : EntryOutcome{}, result.step);
  }
  m_request.clear();
  m_busy = false;
  ProcessNextRequest();
}

void CS7Channel::Complete(CScanTag* record, const EntryOutcome& outcome, FailedStep step) {
  S7TagInfo& info = TagFields<S7TagInfo>(*record);
  if (record->flags.writeRequest) {
    const bool success = outcome.failure == JobFailure::None;
    if (!success) Report(record, outcome, step);
    // A write that found no connection fails silently here, the framework's own message told.
    const bool silent = outcome.failure == JobFailure::NoResponse && step != FailedStep::Job;
    FwCompleteWrite(record, success, !success && silent, kOwnWriteHandles, true);
    return;
  }
  if (outcome.failure == JobFailure::None && StoreRead(*record, outcome.bytes, m_littleEndian)) {
    info.flags &= static_cast<std::uint16_t>(~S7TagInfo::kErrorLogged);
    FwReadSucceeded(record, true);
    return;
  }
  const bool noResponse = outcome.failure == JobFailure::NoResponse;
  Report(record,
         outcome.failure == JobFailure::None
             ? EntryOutcome{.failure = JobFailure::Frame, .code = 0, .errorClass = 0, .bytes = {}}
             : outcome,
         step);
  FwReadFailed(record, noResponse, noResponse);
}

void CS7Channel::Report(CScanTag* record, const EntryOutcome& outcome, FailedStep step) {
  S7TagInfo& info = TagFields<S7TagInfo>(*record);
  const bool write = record->flags.writeRequest;
  if (!write) {
    // A read's failure is told once until it reads well again.
    if ((info.flags & S7TagInfo::kErrorLogged) != 0 || outcome.failure == JobFailure::NoResponse) return;
    info.flags |= S7TagInfo::kErrorLogged;
  }
  LogJobFailure(*record, outcome, step, IsNetLinkModel(record->addressType));
}

}  // namespace nx::s7tcp
