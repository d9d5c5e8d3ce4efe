#include "drivers/modbus/drv_modbus_ascii/tag_layout.h"

#include <algorithm>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/protocols/common/word_order.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::modbus_ascii {
namespace {

constexpr std::uint32_t kBlockStartMask = 0xFFFF;
constexpr DWORD kWideGroup = 8;
constexpr std::uint32_t kGroupsPerDevice = 256;  // the block key holds the device above a group byte

std::uint32_t OptionsFor(const AsciiAddress& a, const AsciiDeviceSettings& s) {
  std::uint32_t options = 0;
  if (s.firstWordLow) options |= option::kFirstWordLow;
  if (s.modbusByteOrder) options |= option::kModbusByteOrder;
  if (s.firstDwordLow) options |= option::kFirstDwordLow;
  if (a.writeOnly) options |= option::kWriteOnly;
  if (a.groupBits != 0) options |= option::kCoilGroup;
  return options;
}

// Addresses one block of the area spans.
std::uint32_t BlockLength(const AsciiAddress& a, const AsciiDeviceSettings& s) {
  switch (a.area) {
    case area::kOutputCoils:
      return s.outputCoilBlock;
    case area::kInputCoils:
      return s.inputCoilBlock;
    case area::kInputRegisters:
      return a.wide ? std::max<DWORD>(1, s.internalBlock / 2) : s.internalBlock;
    default:
      return a.wide ? std::max<DWORD>(1, s.holdingBlock / 2) : s.holdingBlock;
  }
}

}  // namespace

nx::modbus::WordOrder OrderOf(const AsciiTagFields& f) { return nx::modbus::OrderOfOptions(f.options); }

std::uint32_t BytesPerAddress(const AsciiTagFields& fields) { return fields.wide ? 4 : 2; }

std::uint32_t BlockStart(const CScanTag& record) { return record.blockKey1 & kBlockStartMask; }

void LayOutTag(const AsciiAddress& a, const AsciiDeviceSettings& s, int deviceNumber, CScanTag& record) {
  AsciiTagFields f;
  f.start = a.start;
  f.shown = a.shown;
  f.options = OptionsFor(a, s);
  f.stringLength = a.stringLength;
  f.mask = a.mask;
  f.area = a.area;
  f.readFunction = a.readFunction;
  f.writeFunction = a.writeFunction;
  f.groupBits = static_cast<std::uint8_t>(a.groupBits);
  f.wide = a.wide ? 1 : 0;
  f.lowFirstString = a.stringOrder == u'L' ? 1 : 0;
  f.zeroBased = s.zeroBased ? 1 : 0;
  record.subAddress = a.mask;
  record.bitMask = a.mask;

  if (a.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(a.rows);
    record.arrayColumns = static_cast<WORD>(a.columns);
    record.dataSize =
        static_cast<int>(area::IsCoil(a.area) ? (a.Elements() + 7) / 8 : 2 * AddressesPerValue(a) * a.Elements());
    SetTagFields(record, f);
    return;
  }
  const std::uint32_t length = BlockLength(a, s);
  const std::uint32_t blockStart = nx::kit::AlignedStart(a.start, length);
  const std::uint32_t within = a.start - blockStart;
  if (a.dataType == DATATYPE_STRING) {
    record.dataSize = static_cast<int>(a.stringLength);
    const bool fits = within + a.stringLength / 2 <= length;
    if (!s.blockStrings || !fits) {
      SetTagFields(record, f);
      return;
    }
    f.options |= option::kStringInBlock;
    record.offset = static_cast<int>(2 * within);
  } else if (area::IsCoil(a.area) && a.groupBits != 0) {
    f.groupShift = static_cast<std::uint8_t>(within % 8);
    record.offset = static_cast<int>(within / 8);
    record.dataSize = static_cast<int>((f.groupShift + a.groupBits + 7) / 8);
  } else if (area::IsCoil(a.area)) {
    record.flags.bitAddressed = true;
    record.offset = static_cast<int>(within);
    record.dataSize = 1;
  } else {
    record.offset = static_cast<int>(within * BytesPerAddress(f));
    record.dataSize = a.bit >= 0 ? 2 : static_cast<int>(a.wide ? 4 : 2 * AddressesPerValue(a));
  }
  record.flags.blockable = true;
  const DWORD group = a.area + (a.wide ? kWideGroup : 0);
  record.blockKey1 = nx::kit::BlockKey(deviceNumber, group, blockStart, kGroupsPerDevice);
  record.blockKey2 = (a.writeOnly ? 1u : 0u) | (a.groupBits != 0 ? 2u : 0u);
  SetTagFields(record, f);
}

}  // namespace nx::modbus_ascii
