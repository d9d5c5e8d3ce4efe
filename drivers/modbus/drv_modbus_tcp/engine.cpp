#include "drivers/modbus/drv_modbus_tcp/engine.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_target.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/port_tag.h"
#include "drivers/modbus/drv_modbus_tcp/request_pdu.h"
#include "drivers/modbus/drv_modbus_tcp/slave/driver_slave.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {
namespace {

// The driver numbers whose targets a worker keeps: one per socket slot.
constexpr int kSocketSlots = modbus::kTcpClientSlots;
// "PORT" tags served in one pass before the worker gives the tick back.
constexpr int kPortTagsPerPass = 50;
// Requests of local slave and mailbox devices served in one pass.
constexpr int kLocalRequestsPerPass = 32;

CString DeviceName(CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

// The first and last address of a read in the user's numbering.
std::array<int, 2> ShownRange(const CScanTag& record) {
  const TagFields& fields = FieldsOf(record);
  const kit::ReadSpan span = kit::ReadSpanOf(record, fields.start, IsCoilArea(fields.area));
  const int first = span.start;
  const int units = span.count;
  static constexpr std::array<int, 5> kAreaBase{0, 100000, 0, 300000, 400000};
  const int base =
      kAreaBase[static_cast<std::size_t>(fields.area)] + ((fields.options & option::kZeroBased) != 0 ? 1 : 0);
  return {base + first, base + first + (units > 0 ? units - 1 : 0)};
}

}  // namespace

RequestWorker::RequestWorker(CChannelContext* context, CChannel* channel, int index, bool multipleSockets,
                             RequestRing& ring, const DriverOptions& options, kit::EventLoop& loop)
    : m_context(context),
      m_index(index),
      m_multipleSockets(multipleSockets),
      m_ring(ring),
      m_options(options),
      m_cycle(*this, channel, loop, strings::kBindFailed) {}

RequestWorker::~RequestWorker() {
  // The sockets stop first: the channel's loop completes replies under the cycle's lock.
  m_cycle.StopSockets();
  std::lock_guard lock(m_cycle.Lock());
  if (m_current != nullptr) FwReleaseRequest(m_current);
  m_current = nullptr;
}

void RequestWorker::Tick() {
  // The server's restart joins its threads and takes the server's own locks, which come before
  // the cycle's: it runs before the cycle's lock is taken.
  if (DriverGlobals().TakeChanged()) RestartSlaveServer();
  m_cycle.Tick();
}

void RequestWorker::OnIdle() {
  if (!m_generation) {
    NextRequest();
  } else if (m_generation->Poll()) {
    m_generation.reset();
  }
}

bool RequestWorker::Generate(CDevice* device) {
  std::lock_guard lock(m_cycle.Lock());
  if (m_generation) return false;
  const DeviceSettings settings = DeviceSettingsOf(device);
  m_generation = std::make_unique<modbus_import::ConceptTagGeneration>(
      m_context, device,
      modbus_import::ImportRequest{
          CString(settings.importFile.c_str()), (settings.flags & DeviceSettings::kDisplayDescriptions) != 0,
          modbus_import::ImportMessages{.importing = strings::kImportingFile,
                                        .lowMemory = strings::kImportLowMemory,
                                        .fileException = strings::kImportFileException,
                                        .badField = strings::kImportBadField,
                                        .descriptionTruncated = strings::kImportDescriptionTruncated,
                                        .nameChanged = strings::kImportNameChanged,
                                        .unsupportedType = strings::kImportUnsupportedType}});
  return true;
}

bool RequestWorker::IsGenerating() {
  std::lock_guard lock(m_cycle.Lock());
  return m_generation != nullptr;
}

void RequestWorker::NextRequest() {
  int portTags = 0;
  int localRequests = 0;
  for (;;) {
    CScanTag* record = m_index < 2 ? m_ring.Pop().value_or(nullptr) : nullptr;
    if (record == nullptr) record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) return;
    const TagFields& fields = FieldsOf(*record);
    if (fields.portTag) {
      ServePortTag(*record);
      if (++portTags >= kPortTagsPerPass) return;
      continue;
    }
    // Local slave devices are served from their unit's map; mailbox devices from their image,
    // except for the writes that "Device Writes" privileges send to the device itself.
    const bool mailboxServed =
        fields.kind == DeviceKind::Mailbox && !(record->flags.writeRequest && fields.deviceWrites);
    if (fields.kind == DeviceKind::LocalSlave || mailboxServed) {
      if (mailboxServed) {
        ServeMailboxTag(*record);
      } else {
        ServeLocalSlaveTag(*record);
      }
      if (++localRequests >= kLocalRequestsPerPass) return;
      continue;
    }
    if (!Serve(record)) return;
  }
}

bool RequestWorker::ServeWithoutTraffic(CScanTag* record) {
  if (record->flags.writeRequest) return false;
  const TagFields& fields = FieldsOf(*record);
  if ((fields.options & option::kWriteOnly) != 0) {
    FwTagUpdate(record, false, nullptr, nullptr);
    return true;
  }
  if (record->flags.blockRecord || record->flags.isArray || !record->flags.blockable) return false;
  // A tag read in blocks asked for alone: served from the data its block holds once a read of
  // the block brought it; after a failed one that data is stale.
  const auto* data = record->flags.lastReadGood ? static_cast<const BYTE*>(FwGetTagData(record)) : nullptr;
  if (data != nullptr) {
    DecodeTagValue(*record, data);
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  return true;
}

bool RequestWorker::Serve(CScanTag* record) {
  const TagFields& fields = FieldsOf(*record);
  // A ring that cannot grow leaves the request with this worker.
  if (m_index >= 2 && fields.area == Area::OutputCoils && m_ring.Push(record)) return true;
  if (ServeWithoutTraffic(record)) return true;

  m_current = record;
  CDevice* device = record->device;
  const std::optional<DeviceTarget> target = ResolveTarget(device);
  if (!target) {
    FailCurrent(false);
    return false;
  }
  const DeviceLink link = DeviceLinkOf(device, static_cast<Model>(fields.model));
  modbus::MbapClient* socket = SocketFor(device, link);
  if (socket == nullptr) {
    FwLogMessage(strings::kSocketFailed, static_cast<const WCHAR*>(DeviceName(*record)));
    FailCurrent(true);
    return false;
  }
  m_cycle.Begin(*socket,
                {.address = target->address,
                 .port = static_cast<std::uint16_t>(link.port),
                 .unit = target->unit,
                 .replyTimeoutMs = static_cast<std::uint32_t>(std::max(1, device->GetRequestTimeout()))},
                *device);
  m_readModifyWrite = false;
  if (!SendCurrentRequest()) FailCurrent(true);
  return false;
}

RequestWorker::KnownTarget* RequestWorker::KnownTargetOf(CDevice* device) {
  const int number = device->GetDriverNum();
  if (number < 0 || number >= kSocketSlots) return nullptr;
  const auto index = static_cast<std::size_t>(number);
  if (index >= m_numericTargets.size()) m_numericTargets.resize(index + 1);
  return &m_numericTargets[index];
}

bool RequestWorker::KnownTarget::Holds(const WCHAR* text) const {
  if (idLength == 0) return false;
  // Compared as it is read, so that the text is walked once.
  for (std::size_t i = 0; i < idLength; ++i) {
    if (text[i] != id[i]) return false;
  }
  return text[idLength] == u'\0';
}

std::optional<DeviceTarget> RequestWorker::ResolveTarget(CDevice* device) {
  const WCHAR* id = device->GetStringId();
  if (id == nullptr) id = u"";
  KnownTarget* known = KnownTargetOf(device);
  if (known != nullptr && known->Holds(id)) {
    m_resolveReported = false;
    return known->target;
  }
  const std::u16string_view idText = id;
  const std::optional<DeviceTarget> target = ResolveDeviceTarget(device);
  if (target) {
    m_resolveReported = false;
    if (target->numeric && known != nullptr && idText.size() <= KnownTarget::kIdCapacity) {
      std::copy(idText.begin(), idText.end(), known->id.begin());
      known->idLength = idText.size();
      known->target = *target;
    }
    return target;
  }
  if (!m_resolveReported) {
    m_resolveReported = true;
    FwLogMessage(strings::kResolveFailed, device->GetStringId(), static_cast<const WCHAR*>(DeviceName(*m_current)));
  }
  return std::nullopt;
}

modbus::MbapClient* RequestWorker::SocketFor(CDevice* device, const DeviceLink& link) {
  const int slot = m_multipleSockets ? device->GetDriverNum() : 0;
  return m_cycle.SocketFor(
      slot, {.connectTimeoutS = static_cast<std::uint32_t>(std::max(0, device->GetConnectTimeout())),
             .udp = !link.tcp,
             .interRequestDelayMs = static_cast<std::uint32_t>(std::max(0, device->GetInterRequestDelayMS()))});
}

bool RequestWorker::SendCurrentRequest() {
  if (m_current->flags.writeRequest && !m_readModifyWrite && NeedsReadModifyWrite(*m_current)) m_readModifyWrite = true;
  if (m_current->flags.writeRequest && !m_readModifyWrite) {
    m_request = BuildWriteRequest(*m_current, std::nullopt);
  } else {
    m_request = BuildReadRequest(*m_current);
  }
  if (!m_request) return false;
  // One that cannot go out is retried on the next tick.
  m_cycle.Send(m_request->Pdu());
  return true;
}

void RequestWorker::OnReply(std::span<const std::uint8_t> pdu) {
  if (!m_current->flags.writeRequest || m_readModifyWrite) {
    ValidateRead(pdu);
  } else {
    ValidateWrite(pdu);
  }
}

// A pending tag generation starts on the next tick, with the worker idle.
void RequestWorker::OnFinishedByReply() {
  if (!m_generation) NextRequest();
}

void RequestWorker::ValidateRead(std::span<const std::uint8_t> pdu) {
  const modbus::Verdict verdict = modbus::CheckPdu(*m_request, pdu);
  CScanTag& record = *m_current;
  const auto [first, last] = ShownRange(record);
  switch (verdict.cause) {
    case modbus::Cause::Ok:
      if (m_readModifyWrite) {
        m_readModifyWrite = false;
        const std::uint16_t value =
            modbus::GetU16(std::span<const std::uint8_t, 2>(verdict.data.first(2)), OrderOf(record));
        m_request = BuildWriteRequest(record, value);
        if (m_request) {
          m_cycle.Send(m_request->Pdu());
        } else {
          FailCurrent(true);
        }
        return;
      }
      if (!StoreReadData(record, verdict.data, static_cast<BYTE*>(FwGetTagData(&record)))) {
        FwReadFailed(&record, false, true);
      } else {
        FieldsOf(record).options |= option::kReportErrors;
        FwReadSucceeded(&record, true);
      }
      Finish();
      return;
    case modbus::Cause::Exception: {
      const std::uint8_t code = verdict.exceptionCode;
      const bool illegal =
          code == modbus::exception::kIllegalDataAddress || code == modbus::exception::kIllegalDataValue;
      if (illegal && !m_options.enableErrorRetry && DeviceSettingsOf(record.device).deactivateOnIllegalAddress) {
        FwLogMessage(record.flags.isArray ? strings::kBadArray : strings::kBadBlockAddress, first, last,
                     static_cast<const WCHAR*>(DeviceName(record)));
        FwIllegalAddress(&record);
      } else {
        LogOnce(record, strings::kReadException, first, last, code, 0);
        FwReadFailed(&record, false, true);
      }
      break;
    }
    case modbus::Cause::WrongFunction:
      LogOnce(record, strings::kWrongFunction, first, last, pdu.size() > 1 ? pdu[1] : 0, pdu[0]);
      FwReadFailed(&record, false, true);
      break;
    default:
      FwLogMessage(strings::kBadLength, first, last, static_cast<const WCHAR*>(DeviceName(record)));
      // A register map that answers with another length does not hold these values.
      if (IsRegisterMapModel(static_cast<Model>(FieldsOf(record).model)) && !m_options.enableErrorRetry) {
        FwIllegalAddress(&record);
      } else {
        FwReadFailed(&record, true, true);
      }
      break;
  }
  Finish();
}

void RequestWorker::LogOnce(CScanTag& record, UINT message, int first, int last, int code, int function) {
  TagFields& fields = FieldsOf(record);
  if ((fields.options & option::kReportErrors) == 0) return;
  fields.options &= static_cast<std::uint16_t>(~option::kReportErrors);
  const CString device = DeviceName(record);
  if (message == strings::kWrongFunction) {
    FwLogMessage(message, static_cast<const WCHAR*>(device), first, last, function, code);
  } else {
    FwLogMessage(message, static_cast<const WCHAR*>(device), first, last, code);
  }
}

void RequestWorker::ValidateWrite(std::span<const std::uint8_t> pdu) {
  const modbus::Verdict verdict = modbus::CheckPdu(*m_request, pdu);
  CScanTag& record = *m_current;
  if (verdict.cause == modbus::Cause::Ok) {
    if ((FieldsOf(record).options & option::kWriteOnly) != 0) record.value = record.writeValue;
    FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
    Finish();
    return;
  }
  if (verdict.cause == modbus::Cause::Exception) {
    FwLogMessage(strings::kWriteException, record.tag->GetAddress(), static_cast<const WCHAR*>(DeviceName(record)),
                 static_cast<int>(verdict.exceptionCode));
    FwCompleteWrite(&record, false, false, kOwnWriteHandles, true);
  } else {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
  }
  // A failed write leaves the worker for the next tick.
  m_current = nullptr;
  m_cycle.Abandon();
}

void RequestWorker::FailCurrent(bool reportNotResponding) {
  CScanTag* record = m_current;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else if (record->flags.blockRecord || record->flags.isArray || reportNotResponding) {
    FwReadFailed(record, reportNotResponding, true);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  Finish();
}

void RequestWorker::Finish() {
  m_current = nullptr;
  m_readModifyWrite = false;
  m_cycle.Finish();
}

ChannelEngine::ChannelEngine(CChannelContext* context, CChannel* channel, const DriverOptions& options)
    : m_context(context), m_channel(channel), m_options(options) {}

ChannelEngine::~ChannelEngine() {
  while (const std::optional<CScanTag*> record = m_ring.Pop()) FwReleaseRequest(*record);
  m_workers.clear();
  m_loop.Stop();
}

void ChannelEngine::BuildWorkers() {
  const ChannelSettings settings = ChannelSettingsOf(m_channel);
  const int multiple = settings.useMultipleSockets ? 1 : 0;
  if (multiple == m_multipleSockets && settings.maxSocketsPerDevice == m_workerCount) return;
  // A tag generation in progress keeps its worker.
  if (!m_workers.empty() && m_workers.front()->IsGenerating()) return;
  m_workers.clear();
  m_multipleSockets = multiple;
  m_workerCount = settings.maxSocketsPerDevice;
  const int count = multiple != 0 ? m_workerCount : 1;
  for (int index = 0; index < count; ++index) {
    m_workers.push_back(
        std::make_unique<RequestWorker>(m_context, m_channel, index, multiple != 0, m_ring, m_options, m_loop));
  }
}

void ChannelEngine::Tick() {
  BuildWorkers();
  if (m_pendingGeneration != nullptr && !m_workers.empty() && m_workers.front()->Generate(m_pendingGeneration)) {
    m_pendingGeneration = nullptr;
  }
  for (auto& worker : m_workers) worker->Tick();
}

void ChannelEngine::AutoGenerate(CDevice* device) {
  if (m_pendingGeneration == nullptr) m_pendingGeneration = device;
}

void ChannelEngine::DecodeTagValue(CScanTag* record) {
  if (record != nullptr) modbus_tcp::DecodeTagValue(*record, static_cast<const BYTE*>(FwGetTagData(record)));
}

}  // namespace nx::modbus_tcp
