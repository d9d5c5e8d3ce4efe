/*
 * Turns a checked Modbus address and its device's settings into the values a scan tag record
 * carries. LayOutTag fills a ParsedTag and touches no record; ApplyToRecord then copies that
 * result into one. Arrays, tags with a string type and Omni text tags leave LayOutTag early, not
 * blockable and with zero block keys. The remaining tags get a place in a block read: an offset, a
 * size and two keys.
 */
#include "drivers/modbus/drv_modbus_rtu/scan_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::modbus_rtu {
namespace {

static_assert(ScanTagFields<ModbusTagFields>);

constexpr std::uint32_t kGroupsPerDevice = 256;  // the block key holds the device above a group byte

std::uint32_t OptionsFor(const ModbusAddress& address, const ModbusDeviceSettings& settings) {
  std::uint32_t options = option::kReportException | option::kReportUnexpected;
  if (address.zeroBased) options |= option::kZeroBased;
  if (settings.firstWordLow) options |= option::kFirstWordLow;
  if (settings.modbusByteOrder) options |= option::kModbusByteOrder;
  if (address.triggered) options |= option::kTriggered;
  if (area::IsOmniLocal(address.area)) options |= option::kOmniLocal;
  if (address.writeOnly) options |= option::kWriteOnly;
  if (settings.firstDwordLow) options |= option::kFirstDwordLow;
  if (address.groupBits > 0) options |= option::kCoilGroup;
  return options;
}

// Omni and Daniel S500 tags are grouped by the register group of their own address, so that
// no block read crosses from one group into the next.
std::uint8_t BlockGroupOf(const ModbusAddress& address) {
  switch (address.model) {
    case Model::Omni:
      return OmniBlockGroup(address.start);
    case Model::DanielS500:
      return DanielBlockGroup(address.start);
    default:
      return address.area;
  }
}

}  // namespace

// The leading :: reaches the framework's template; an unqualified name would find these overloads
// instead. The result is a reference, so writing through it changes the record.
ModbusTagFields& TagFields(CScanTag& record) { return ::TagFields<ModbusTagFields>(record); }

const ModbusTagFields& TagFields(const CScanTag& record) { return ::TagFields<ModbusTagFields>(record); }

ParsedTag LayOutTag(const ModbusAddress& address, const ModbusDeviceSettings& settings, int deviceNumber) {
  ParsedTag parsed;
  ModbusTagFields& f = parsed.fields;
  ScanPlacement& p = parsed.placement;
  f.areaCode = address.area;
  f.startAddress = static_cast<std::int32_t>(address.start);
  f.readFunction = address.readFunction;
  f.writeFunction = address.writeFunction;
  f.stringType = static_cast<std::int32_t>(address.stringType);
  f.omniOffset = static_cast<std::int32_t>(address.omniOffset);
  f.options = OptionsFor(address, settings);
  f.bitShift = static_cast<std::uint8_t>(address.bitShift);
  f.groupBits = static_cast<std::uint8_t>(address.groupBits > 0 ? address.groupBits : 0);
  p.addressType = static_cast<int>(address.model);
  p.subAddress = address.mask;

  if (address.rows != 0) {
    p.isArray = true;
    p.rows = address.rows;
    p.columns = address.columns;
    const std::uint32_t perElement =
        area::IsCoil(address.area) ? 1 : RegisterCount(ScalarType(static_cast<DATATYPE>(address.dataType)));
    // Coils also take two bytes per element here: 10 coils give 20 bytes, 10 elements of two
    // registers each give 40.
    p.dataSize = static_cast<int>(2 * address.elements * perElement);
    return parsed;
  }
  if (address.stringType != StringType::None) {
    p.dataSize = static_cast<int>(address.stringLength);
    return parsed;
  }
  switch (address.area) {
    case area::kOmniTextReport:
    case area::kOmniTextArchive:
      p.dataSize = 128;
      return parsed;
    case area::kOmniReportTrigger:
    case area::kOmniArchiveTrigger:
      p.dataSize = 1;
      p.bitAddressed = true;
      return parsed;
    case area::kOmniReportPath:
    case area::kOmniArchivePath:
      p.dataSize = 255;
      return parsed;
    default:
      break;
  }

  std::uint32_t length = address.maxBlock;
  std::uint32_t blockStart = 0;
  if (area::IsCoil(address.area)) {
    if (address.groupBits > 0) {
      // A coil group is read out of 16-bit words, so the block is rounded up to whole words, 40
      // coils becoming 48. Start 100 then lies at bit 4, and a group of 16 covers bits 4 to 19:
      // offset 0, size 4 bytes.
      if (length % 16 == 8) length += 8;
      const std::uint32_t within = address.start % length;
      const auto bits = static_cast<std::uint32_t>(address.groupBits);
      p.offset = static_cast<int>(2 * (within / 16));
      p.dataSize = static_cast<int>(2 * ((within + bits) / 16 - within / 16) + 2);
    } else {
      p.bitAddressed = true;
      p.dataSize = 1;
      // For a single coil the offset counts bits, not bytes: start 100 in blocks of 32 gives 4.
      p.offset = static_cast<int>(address.start % length);
    }
    // Uses the length as rounded above, so that a group's offset and its block start refer to the
    // same block.
    blockStart = nx::kit::AlignedStart(address.start, length);
  } else if (area::IsOmniPacket(address.area)) {
    p.offset = 0;
    p.dataSize = kOmniPacketDataSize;
    blockStart = address.start;
  } else {
    blockStart = nx::kit::AlignedStart(address.start, length);
    // Register offsets are in bytes: start 37 in a block from 32, at two bytes per address, gives
    // 10.
    p.offset = static_cast<int>(address.start - blockStart) * area::BytesPerAddress(address.area);
    if (address.area == area::kOmniString8) p.dataSize = 8;
    if (address.area == area::kOmniString16) p.dataSize = 16;
  }
  p.blockable = true;
  const DWORD group = BlockGroupOf(address);
  // BlockStart() takes the start back out of the low 16 bits of this key, so the start must fit in
  // them.
  p.blockKey1 = nx::kit::BlockKey(deviceNumber, group, blockStart, kGroupsPerDevice);
  // Gives 0 to 3. Coil groups need their own value because their rounded block length can differ
  // from that of single coils with the same block start.
  p.blockKey2 = (address.writeOnly ? 1 : 0) + (address.groupBits > 0 ? 2 : 0);
  return parsed;
}

void ApplyToRecord(const ParsedTag& parsed, CScanTag& record) {
  // This also resets the expected byte count and the coil range that BuildReadRequest remembers,
  // since LayOutTag leaves them at zero.
  SetTagFields(record, parsed.fields);
  const ScanPlacement& p = parsed.placement;
  record.addressType = p.addressType;
  record.dataSize = p.dataSize;
  record.flags.blockable = p.blockable;
  record.flags.bitAddressed = p.bitAddressed;
  record.flags.isArray = p.isArray;
  record.arrayRows = p.rows;
  record.arrayColumns = p.columns;
  record.offset = p.offset;
  record.subAddress = p.subAddress;
  record.blockKey1 = p.blockKey1;
  record.blockKey2 = p.blockKey2;
}

}  // namespace nx::modbus_rtu
