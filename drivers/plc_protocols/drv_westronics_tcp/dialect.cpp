/*
 * Adapts the kit's Modbus TCP channel to Westronics devices. Tags of 32-bit width get their own
 * read and write requests, and other widths fall through to the base dialect. A read stores its
 * span in the tag's fields as it builds the request. Settings and device IDs are looked up through
 * the device on each call, so these methods keep no state in the dialect itself.
 */
#include "drivers/plc_protocols/drv_westronics_tcp/dialect.h"

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/plc_protocols/common/westronics/models.h"
#include "drivers/plc_protocols/common/westronics/tag_generation.h"
#include "drivers/plc_protocols/common/westronics/tag_placement.h"
#include "drivers/plc_protocols/common/westronics/values.h"
#include "drivers/plc_protocols/drv_westronics_tcp/device_id.h"
#include "drivers/plc_protocols/drv_westronics_tcp/settings.h"
#include "drivers/plc_protocols/drv_westronics_tcp/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/resources/string_table.h"

namespace nx::westronics_tcp {
namespace {

constexpr unsigned kWideRegisterBytes = westronics::RegisterBytesOf(32);

// Any address inside this module finds its string table.
constexpr int kModuleMark = 0;

}  // namespace

std::uint16_t WestronicsTcpDialect::PeerPort(CDevice* device) const {
  return static_cast<std::uint16_t>(SettingsOf(device).port);
}

// A null device, or one without settings, counts as having no request.
bool WestronicsTcpDialect::TakeGenerationRequest(CDevice* device) const {
  auto* settings = device != nullptr ? static_cast<CWestronicsEthernetSettings*>(device->GetCustomProp()) : nullptr;
  return settings != nullptr && settings->TakeRegeneration();
}

// Success is reported whatever the generator adds to the container.
bool WestronicsTcpDialect::GenerateTags(CTagDatabaseContainer& container) const {
  CDevice* device = container.GetDevice();
  westronics::GenerateTags(westronics::DeviceModelOf(westronics::Grammar::Ethernet, device), SettingsOf(device).oneBy32,
                           container);
  return true;
}

bool WestronicsTcpDialect::DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const {
  const TcpTagFields& f = FieldsOf(record);
  const bool coil = modbus::IsCoilArea(f.tcp.area);
  // A coil's mask comes from its position in the reply, so coilBit 3 gives 0x08; a register tag
  // uses the mask already held in its fields.
  const westronics::ValueLayout layout{.coil = coil,
                                       .bitMask = coil ? static_cast<std::uint16_t>(1u << coilBit) : f.tcp.bitMask,
                                       .oneBy32Float = f.oneBy32Float};
  return westronics::DecodeValue(layout, kit::ElementType(record), data, record.value);
}

std::u16string WestronicsTcpDialect::Text(UINT id) const {
  // An id without a string yields placeholder text rather than an empty message.
  return resources::LoadStringOfModuleAt(&kModuleMark, id).value_or(resources::MissingTextPlaceholder(id));
}

// The host and the unit are both the device ID's; an ID that is neither reaches no device (the
// socket refuses all bits set).
std::optional<modbus::TcpTarget> WestronicsTcpDialect::TargetOf(CScanTag& record) const {
  CDevice* device = record.device;
  const WCHAR* id = device->GetStringId();
  const std::optional<DeviceTarget> target = ParseDeviceId(id != nullptr ? id : u"");
  return modbus::TcpTarget{.slot = device->GetDriverNum(),
                           .address = target ? target->address : 0xFFFFFFFFu,
                           .port = PeerPort(device),
                           .unit = target ? target->unit : std::uint8_t{0}};
}

std::optional<modbus::Request> WestronicsTcpDialect::BuildRead(CScanTag& record) const {
  TcpTagFields& f = FieldsOf(record);
  if (f.width != 32) return ModbusTcpDialect::BuildRead(record);
  // The span is worked out with four bytes to a register, so ten registers take 40 bytes of data;
  // the two-byte size would misjudge the reply's length.
  const kit::ReadSpan span = kit::ReadSpanOf(record, f.tcp.address, false, kWideRegisterBytes);
  // Start, count and expected bytes must describe the same span as the request returned below, so
  // change them together.
  f.tcp.start = span.start;
  f.tcp.count = span.count;
  f.tcp.expectedBytes = span.dataBytes;
  return modbus::ReadRegisters(f.tcp.readFunction, span.start, span.count, kWideRegisterBytes);
}

// Only the base path uses currentRegister; a 32-bit write sends the encoded value without merging
// it into what the device holds.
std::optional<modbus::Request> WestronicsTcpDialect::BuildWrite(CScanTag& record, std::uint16_t currentRegister) const {
  const TcpTagFields& f = FieldsOf(record);
  if (f.width != 32) return ModbusTcpDialect::BuildWrite(record, currentRegister);
  std::uint8_t wire[modbus::kMaxWriteDataBytes];
  const std::optional<std::size_t> bytes = modbus::EncodeTcpValue(record, wire);
  // A value that can't be encoded produces no request, so nothing is built from the unfilled
  // buffer.
  if (!bytes) return std::nullopt;
  return modbus::WriteRegisters(f.tcp.writeFunction, f.tcp.address, std::span(wire).first(*bytes), kWideRegisterBytes);
}

// A bad address deactivates the block; the device answered, so it is not in error.
modbus::ReadRefusal WestronicsTcpDialect::RefusalOf(const CScanTag& record, const modbus::Verdict& verdict,
                                                    std::span<const std::uint8_t> pdu) const {
  modbus::ReadRefusal refusal = ModbusTcpDialect::RefusalOf(record, verdict, pdu);
  // Just this one outcome is replaced; the base dialect's other decisions pass through unchanged.
  if (refusal.end == modbus::RefusalEnd::IllegalAddressDeviceError) refusal.end = modbus::RefusalEnd::IllegalAddress;
  return refusal;
}

}  // namespace nx::westronics_tcp
