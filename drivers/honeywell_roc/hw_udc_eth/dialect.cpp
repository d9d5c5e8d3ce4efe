#include "drivers/honeywell_roc/hw_udc_eth/dialect.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/honeywell_roc/hc900_common/decode.h"
#include "drivers/honeywell_roc/hw_udc_eth/address.h"
#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_eth/generation/tag_generator.h"
#include "drivers/honeywell_roc/hw_udc_eth/models.h"
#include "drivers/honeywell_roc/hw_udc_eth/strings.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"

namespace nx::udc {
namespace {

using modbus::ReadRefusal;
using modbus::RefusalEnd;
using modbus::RefusalText;

constexpr std::uint32_t kRunHoldZoneStep = 16;
constexpr std::uint32_t kInternalZoneBase = 3;
constexpr std::uint32_t kHoldingZoneBase = 54;

// Any address inside this module finds its string table.
constexpr int kModuleMark = 0;

UdcModel ModelOf(CDevice* device) {
  return device != nullptr ? FindModel(device->GetModel()).value_or(UdcModel::Udc2500) : UdcModel::Udc2500;
}

}  // namespace

bool IsSpecialRegisterKey(DWORD blockKey) {
  const DWORD zone = blockKey >> kBlockZoneShift & kBlockZoneBits;
  return zone == kInternalZoneBase + kRunHoldZoneStep || zone == kHoldingZoneBase + kRunHoldZoneStep;
}

std::uint16_t UdcDialect::PeerPort(CDevice* device) const {
  return static_cast<std::uint16_t>(SettingsOf(device).port);
}

bool UdcDialect::GenerateTags(CTagDatabaseContainer& container) const {
  GenerateUdcTags(container, ModelOf(container.GetDevice()));
  return true;
}

bool UdcDialect::DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const {
  return hc900::DecodeTagValue(record, data, coilBit);
}

std::u16string UdcDialect::Text(UINT id) const {
  return resources::LoadStringOfModuleAt(&kModuleMark, id).value_or(resources::MissingTextPlaceholder(id));
}

modbus::TcpMessages UdcDialect::Messages() const {
  return {.noClientTable = strings::kNoClientTable,
          .noSocket = strings::kNoSocket,
          .bindFailed = strings::kBindFailed,
          .generationFailed = strings::kLowResources};
}

// The reads of the Run and Hold registers complete at once: the controller only takes writes
// there. The tags keep their data.
CScanTag* UdcDialect::NextRequest(CChannelContext* context) const {
  for (;;) {
    CScanTag* record = FwGetNextRequest(context, 0);
    if (record == nullptr) return nullptr;
    const bool readOnWire = record->flags.blockRecord || !record->flags.blockable;
    if (record->flags.writeRequest || !readOnWire || !IsSpecialRegisterKey(record->blockKey1)) return record;
    FwReadSucceeded(record, true);
  }
}

std::optional<modbus::TcpTarget> UdcDialect::TargetOf(CScanTag& record) const {
  std::optional<modbus::TcpTarget> target = ModbusTcpDialect::TargetOf(record);
  if (target)
    target->interRequestDelayMs = static_cast<std::uint32_t>(std::max(0, record.device->GetInterRequestDelayMS()));
  return target;
}

// Coils are read from coil 0, as many as the model has; registers take a reply with more data
// than asked, of which the data asked for are used.
std::optional<modbus::Request> UdcDialect::BuildRead(CScanTag& record) const {
  modbus::ModbusTcpFields& fields = modbus::TcpFieldsOf(record);
  if (modbus::IsCoilArea(fields.area)) {
    modbus::PrepareTcpRead(record);
    fields.start = 0;
    fields.count = CoilReadCount(ModelOf(record.device), fields.area == modbus::TcpArea::OutputCoils);
    return modbus::ReadBits(fields.readFunction, 0, fields.count);
  }
  std::optional<modbus::Request> request = ModbusTcpDialect::BuildRead(record);
  if (request) request->expect.longerByteCount = true;
  return request;
}

// A short reply and any exception but a bad address are logged once until a good reply; a bad
// address deactivates the tag or block.
ReadRefusal UdcDialect::RefusalOf(const CScanTag& record, const modbus::Verdict&,
                                  std::span<const std::uint8_t> pdu) const {
  if (pdu[0] == modbus::TcpFieldsOf(record).readFunction) return {.message = strings::kBadLength, .once = true};
  if (pdu.size() > 1 && pdu[1] == modbus::exception::kIllegalDataAddress) {
    return {.message = strings::kBadAddress, .end = RefusalEnd::IllegalAddress};
  }
  return {.message = strings::kException, .text = RefusalText::DeviceRangeCode, .once = true};
}

// An exception is logged with its code and no failure message of the framework besides.
modbus::WriteRefusal UdcDialect::WriteRefusalOf(const CScanTag&, const modbus::Verdict& verdict) const {
  if (verdict.cause == modbus::Cause::Exception) return {.message = strings::kWriteException, .notResponding = false};
  return {};
}

}  // namespace nx::udc
