#include "drivers/ab_pccc/cipnet/tags/tag_values.h"

#include <algorithm>
#include <cstring>

#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

constexpr std::size_t kSlotBytes = 8;

void LogTagMessage(UINT id, CScanTag& tag, const WCHAR* extra = nullptr) {
  CString device;
  tag.GetDeviceName(device);
  const WCHAR* address = tag.tag != nullptr ? tag.tag->GetAddress() : u"";
  if (extra != nullptr) {
    FwLogMessage(id, address, static_cast<const WCHAR*>(device), extra);
  } else {
    FwLogMessage(id, address, static_cast<const WCHAR*>(device));
  }
}

}  // namespace

CipTagShape ShapeOf(const CScanTag& tag) {
  const LogixTagArea& area = AreaOf(tag);
  CipTagShape shape;
  shape.dataType = tag.dataType;
  shape.elementCount = tag.flags.isArray ? std::uint32_t{tag.arrayRows} * tag.arrayColumns : 1;
  shape.stringLength = area.stringLength;
  shape.bitAddressed = area.Has(kTagBit);
  shape.packedBool = area.Has(kTagPackedBool);
  shape.bitMask = tag.bitMask;
  shape.bools = BoolArrayLayoutOf(tag.dataType, static_cast<std::uint32_t>(std::max(tag.dataSize, 0)), area.bitNumber,
                                  area.Has(kTagBoolArray));
  return shape;
}

void SetTagCipType(CScanTag& tag, std::uint8_t code) {
  LogixTagArea& area = AreaOf(tag);
  if (!area.block) {
    area.cipType = code;
    return;
  }
  TagRegistry().WithBlock(tag.device, area.block, [code](ArrayBlock& block, std::uint32_t) { block.cipType = code; });
}

std::uint8_t GetTagCipType(const CScanTag& tag) {
  const LogixTagArea& area = AreaOf(tag);
  if (!area.block) return area.cipType;
  std::uint8_t code = 0;
  TagRegistry().WithBlock(tag.device, area.block, [&code](ArrayBlock& block, std::uint32_t) { code = block.cipType; });
  return code;
}

bool DecodeByCipType(CScanTag& tag, const BYTE* slot) {
  LogixTagArea& area = AreaOf(tag);
  if (slot == nullptr) {
    area.Set(kTagBadMemory, true);
    return false;
  }
  const std::uint8_t code = GetTagCipType(tag);
  const std::size_t width = enip::CipTypeWidth(code);
  if (width == 0 || !DecodeCipValue(ShapeOf(tag), code, {slot, width}, tag.value)) {
    area.Set(kTagIllegalType, true);
    return false;
  }
  return true;
}

bool StoreRawByCipType(const CScanTag& tag, BYTE* slots, std::span<const std::uint8_t> data, std::uint8_t cipType) {
  if (slots == nullptr) return false;
  const std::size_t width = enip::CipTypeWidth(cipType);
  if (width == 0) return true;
  const std::size_t count =
      std::min(data.size() / width, static_cast<std::size_t>(std::max(tag.dataSize, 0)) / kSlotBytes);
  for (std::size_t i = 0; i < count; ++i) std::memcpy(slots + i * kSlotBytes, data.data() + i * width, width);
  return true;
}

void ReportBadTagMemory(CScanTag& tag) {
  LogixTagArea& area = AreaOf(tag);
  if (area.Has(kTagBadMemory)) {
    if (!area.Has(kTagErrorLogged)) {
      area.Set(kTagErrorLogged, true);
      LogTagMessage(strings::kTagMemoryInvalid, tag);
    }
    area.Set(kTagBadMemory, false);
  } else if (area.Has(kTagIllegalType) && !area.Has(kTagErrorLogged)) {
    area.Set(kTagErrorLogged, true);
    LogTagMessage(strings::kTagTypeIllegal, tag, GetDataTypeName(tag.dataType));
  }
}

}  // namespace nx::cipnet
