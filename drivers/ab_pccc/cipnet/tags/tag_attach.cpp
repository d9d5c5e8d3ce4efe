#include "drivers/ab_pccc/cipnet/tags/tag_attach.h"

#include <memory>
#include <new>
#include <string>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

// Bytes a request of the connection size leaves for the request path and the data.
constexpr std::int32_t kRequestRoom = 454;
// A block member's value has one 8-byte slot of its block's data.
constexpr int kBlockSlotBytes = 8;

struct DeviceParsing {
  int defaultType = LogixDeviceSettings{}.defaultType;
  std::uint32_t blockSize = kDefaultArrayBlockSize;
  bool physicalBlocking = false;  // tags are read from their symbol's data, never in array blocks
};

DeviceParsing ParsingOf(CDevice& device) {
  DeviceParsing parsing;
  auto* prop = static_cast<CLogixDeviceProp*>(device.GetCustomProp());
  if (prop == nullptr) return parsing;
  parsing.defaultType = prop->GetDefaultDataType();
  parsing.blockSize = UsableArrayBlockSize(static_cast<std::uint32_t>(prop->GetArrayBlockSize()));
  parsing.physicalBlocking = prop->GetProtocolType() == kPhysicalBlocking;
  return parsing;
}

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

// The area of a parsed address, with what it owns added to the registry.
LogixTagArea NewArea(const LogixTagAddress& address, std::unique_ptr<CScanTag> lengthTag) {
  LogixTagArea area;
  area.owned = TagRegistry().Add({address.path, address.programName, std::move(lengthTag)});
  area.requestPathLength = static_cast<std::uint16_t>(address.path.size());
  area.replyRoom = kRequestRoom - static_cast<std::int32_t>(address.path.size());
  area.Set(kTagProgramScope, address.programScope);
  area.Set(kTagBit, address.bit);
  area.Set(kTagBoolArray, address.boolArray);
  area.attemptsLeft = -1;
  area.stringLength = address.stringLength;
  area.bitWidth = static_cast<std::uint8_t>(address.bitWidth);
  area.bitNumber = address.bitNumber;
  area.statisticId = static_cast<std::uint32_t>(address.statisticId);
  return area;
}

// The ".LEN" tag that completes a "<string>.DATA/n" tag; none for any other address, or when
// the length member's address does not parse.
std::unique_ptr<CScanTag> MakeLengthTag(const CScanTag& record, std::u16string_view text, int defaultType) {
  const std::u16string lengthAddress = StringLengthAddress(text);
  if (lengthAddress.empty()) return nullptr;
  int type = DATATYPE_DWORD;
  LogixTagAddress parsed;
  if (ParseLogixTagAddress(lengthAddress, type, defaultType, parsed) != kAddressValid) return nullptr;
  auto companion = std::make_unique<CScanTag>(record);
  companion->dataType = DATATYPE_DWORD;
  companion->flags = ScanTagFlags();
  companion->flags.active = true;
  companion->bitMask = parsed.bitMask;
  companion->dataSize = static_cast<int>(parsed.dataSize);
  companion->blockKey1 = 0;
  companion->blockKey2 = 0;
  companion->offset = 0;
  companion->blockIndex = -1;
  companion->chunk = nullptr;
  companion->schedulerNode = nullptr;
  companion->value.Clear();
  companion->writeValue.Clear();
  LogixTagArea area = NewArea(parsed, nullptr);
  area.cipType = static_cast<std::uint8_t>(enip::CipType::Dint);
  area.Set(kTagSymbolicRequest | kTagValueKnown, true);
  SetTagFields(*companion, area);
  return companion;
}

bool JoinsArrayBlock(const LogixTagAddress& address, const DeviceParsing& parsing) {
  return address.statisticId == 0 && address.lastElementIndex != kNoElement && address.lastElementOffset != -1 &&
         !parsing.physicalBlocking;
}

bool FillRecord(CScanTag& record, CDevice& device, std::u16string_view text) {
  const DeviceParsing parsing = ParsingOf(device);
  int type = record.dataType;
  LogixTagAddress parsed;
  if (ParseLogixTagAddress(text, type, parsing.defaultType, parsed) != kAddressValid) {
    FwLogMessage(framework_strings::kAddressNotValid, record.tag->GetAddress(),
                 static_cast<const WCHAR*>(DeviceName(record)));
    return false;
  }
  record.dataType = static_cast<DATATYPE>(type);
  std::unique_ptr<CScanTag> lengthTag =
      type == DATATYPE_STRING ? MakeLengthTag(record, text, parsing.defaultType) : nullptr;
  record.bitMask = parsed.bitMask;
  record.dataSize = static_cast<int>(parsed.dataSize);
  if (parsed.rows != 0) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(parsed.rows);
    record.arrayColumns = static_cast<WORD>(parsed.columns);
  }
  LogixTagArea& area = SetTagFields(record, NewArea(parsed, std::move(lengthTag)));
  if (JoinsArrayBlock(parsed, parsing)) {
    const LogixArrayBlockTable::Placement placement = TagRegistry().JoinBlock(
        &device, parsed.path, parsed.lastElementIndex, parsed.lastElementOffset, parsing.blockSize);
    area.block = placement.block;
    // Generations are unique across the driver's blocks: the keys tell every block apart.
    record.flags.blockable = true;
    record.blockKey1 = placement.block.generation;
    record.blockKey2 = placement.block.slot;
    record.offset = static_cast<int>(placement.slotOffset);
    record.dataSize = kBlockSlotBytes;
  }
  return true;
}

}  // namespace

bool AttachLogixTag(CScanTag& record) {
  SetTagFields(record, LogixTagArea{});
  CDevice* device = record.device;
  if (device == nullptr || record.tag == nullptr || device->GetModel() == nullptr ||
      !IsLogixModel(ModelIndex(device->GetModel()))) {
    return false;
  }
  const std::u16string_view text(record.tag->GetAddress());
  try {
    if (FillRecord(record, *device, text)) return true;
  } catch (const std::bad_alloc&) {
    FwLogMessage(strings::kTagMemoryNotAllocated, record.tag->GetAddress(),
                 static_cast<const WCHAR*>(DeviceName(record)));
  }
  ReleaseLogixTag(record);
  return false;
}

void ReleaseLogixTag(CScanTag& record) {
  const LogixTagArea area = AreaOf(record);
  if (area.block) TagRegistry().LeaveBlock(record.device, area.block);
  std::optional<LogixTagOwned> owned = TagRegistry().Take(area.owned);
  SetTagFields(record, LogixTagArea{});
  if (owned && owned->lengthTag) ReleaseLogixTag(*owned->lengthTag);
}

}  // namespace nx::cipnet
