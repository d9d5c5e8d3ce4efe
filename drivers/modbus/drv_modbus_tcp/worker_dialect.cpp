#include "drivers/modbus/drv_modbus_tcp/worker_dialect.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/kit/jobs/concept_import.h"
#include "drivers/kit/modbus_tcp/mbap_request_cycle.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/port_tag.h"
#include "drivers/modbus/drv_modbus_tcp/request_pdu.h"
#include "drivers/modbus/drv_modbus_tcp/slave/driver_slave.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {
namespace {

using modbus::ReadRefusal;
using modbus::RefusalEnd;
using modbus::RefusalText;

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

}  // namespace

bool WorkerDialect::GenerateTags(CTagDatabaseContainer& container) const {
  const DeviceSettings settings = DeviceSettingsOf(container.GetDevice());
  return kit::ImportConceptVariableFile(
      container, CString(settings.importFile.c_str()), (settings.flags & DeviceSettings::kDisplayDescriptions) != 0,
      kit::ImportMessages{.importing = strings::kImportingFile,
                          .lowMemory = strings::kImportLowMemory,
                          .fileException = strings::kImportFileException,
                          .badField = strings::kImportBadField,
                          .descriptionTruncated = strings::kImportDescriptionTruncated,
                          .nameChanged = strings::kImportNameChanged,
                          .unsupportedType = strings::kImportUnsupportedType});
}

bool WorkerDialect::DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const {
  return modbus_tcp::DecodeValue(record, data, coilBit);
}

std::u16string WorkerDialect::Text(UINT id) const {
  CString text;
  text.LoadString(id);
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

modbus::TcpMessages WorkerDialect::Messages() const {
  return {.noClientTable = strings::kWinsockStartFailed,
          .noSocket = strings::kSocketFailed,
          .bindFailed = strings::kBindFailed,
          .generationFailed = strings::kImportLowMemory};
}

CScanTag* WorkerDialect::NextRequest(CChannelContext* context) const {
  int portTags = 0;
  int localRequests = 0;
  for (;;) {
    CScanTag* record = m_index < 2 ? m_ring.Pop().value_or(nullptr) : nullptr;
    if (record == nullptr) record = FwGetNextRequest(context, 0);
    if (record == nullptr) return nullptr;
    const TagFields& fields = FieldsOf(*record);
    if (fields.portTag) {
      ServePortTag(*record);
      if (++portTags >= kPortTagsPerPass) return nullptr;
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
      if (++localRequests >= kLocalRequestsPerPass) return nullptr;
      continue;
    }
    // A ring that cannot grow leaves the request with this worker.
    if (m_index >= 2 && fields.tcp.area == modbus::TcpArea::OutputCoils && m_ring.Push(record)) continue;
    if (fields.writeOnly && !record->flags.writeRequest) {
      FwTagUpdate(record, false, nullptr, nullptr);
      continue;
    }
    return record;
  }
}

std::optional<modbus::TcpTarget> WorkerDialect::TargetOf(CScanTag& record) const {
  const std::optional<DeviceTarget> target = ResolveTarget(record);
  if (!target) return std::nullopt;
  CDevice* device = record.device;
  const DeviceLink link = DeviceLinkOf(device, static_cast<Model>(FieldsOf(record).model));
  return modbus::TcpTarget{
      .slot = m_multipleSockets ? device->GetDriverNum() : 0,
      .address = target->address,
      .port = static_cast<std::uint16_t>(link.port),
      .unit = target->unit,
      .udp = !link.tcp,
      .interRequestDelayMs = static_cast<std::uint32_t>(std::max(0, device->GetInterRequestDelayMS()))};
}

WorkerDialect::KnownTarget* WorkerDialect::KnownTargetOf(CDevice* device) const {
  const int number = device->GetDriverNum();
  if (number < 0 || number >= kSocketSlots) return nullptr;
  const auto index = static_cast<std::size_t>(number);
  if (index >= m_numericTargets.size()) m_numericTargets.resize(index + 1);
  return &m_numericTargets[index];
}

bool WorkerDialect::KnownTarget::Holds(const WCHAR* text) const {
  if (idLength == 0) return false;
  // Compared as it is read, so that the text is walked once.
  for (std::size_t i = 0; i < idLength; ++i) {
    if (text[i] != id[i]) return false;
  }
  return text[idLength] == u'\0';
}

std::optional<DeviceTarget> WorkerDialect::ResolveTarget(CScanTag& record) const {
  CDevice* device = record.device;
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
    FwLogMessage(strings::kResolveFailed, device->GetStringId(), static_cast<const WCHAR*>(DeviceName(record)));
  }
  return std::nullopt;
}

std::optional<modbus::Request> WorkerDialect::BuildRead(CScanTag& record) const { return BuildReadRequest(record); }

std::optional<modbus::Request> WorkerDialect::BuildWrite(CScanTag& record, std::uint16_t currentRegister) const {
  return BuildWriteRequest(record, currentRegister);
}

ReadRefusal WorkerDialect::RefusalOf(const CScanTag& record, const modbus::Verdict& verdict,
                                     std::span<const std::uint8_t>) const {
  switch (verdict.cause) {
    case modbus::Cause::Exception: {
      const std::uint8_t code = verdict.exceptionCode;
      const bool illegal =
          code == modbus::exception::kIllegalDataAddress || code == modbus::exception::kIllegalDataValue;
      if (illegal && !m_options.enableErrorRetry && DeviceSettingsOf(record.device).deactivateOnIllegalAddress) {
        return {.message = record.flags.isArray ? strings::kBadArray : strings::kBadBlockAddress,
                .end = RefusalEnd::IllegalAddress};
      }
      return {.message = strings::kReadException, .text = RefusalText::DeviceRangeCode, .once = true};
    }
    case modbus::Cause::WrongFunction:
      return {.message = strings::kWrongFunction, .text = RefusalText::DeviceRangeFunctionCode, .once = true};
    default:
      // A register map that answers with another length does not hold these values.
      const bool mapMissing =
          IsRegisterMapModel(static_cast<Model>(FieldsOf(record).model)) && !m_options.enableErrorRetry;
      return {.message = strings::kBadLength,
              .end = mapMissing ? RefusalEnd::IllegalAddress : RefusalEnd::NotResponding};
  }
}

modbus::WriteRefusal WorkerDialect::WriteRefusalOf(const CScanTag&, const modbus::Verdict& verdict) const {
  if (verdict.cause == modbus::Cause::Exception) return {.message = strings::kWriteException, .notResponding = false};
  return {};
}

void WorkerDialect::Written(CScanTag& record) const {
  if (FieldsOf(record).writeOnly) record.value = record.writeValue;
}

}  // namespace nx::modbus_tcp
