#include "drivers/ab_pccc/cipnet/upload/physical_requests.h"

#include <algorithm>

#include "common/contract/tag.h"
#include "drivers/ab_pccc/cipnet/channel/tag_services.h"
#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "drivers/ab_pccc/cipnet/tags/cip_values.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/ab_pccc/cipnet/tags/tag_values.h"
#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

constexpr std::uint32_t kUnitBytes = 4;
constexpr std::uint8_t kBoolWords = 0xD3;

bool ManyElements(const CScanTag& tag) { return tag.dataType == DATATYPE_STRING || tag.flags.isArray; }

// Bytes of one element of a CIP type in controller memory; a BOOL takes its byte.
std::size_t ElementWidth(std::uint8_t cipType) { return cipType == 0xC1 ? 1 : enip::CipTypeWidth(cipType); }

// The tag's resolution against the device's project, made again when the project is another.
std::optional<PhysicalAddress> ResolutionOf(const CScanTag& tag, const DeviceProject& device) {
  std::optional<PhysicalAddress> address;
  TagRegistry().With(AreaOf(tag).owned, [&](LogixTagOwned& owned) {
    if (!owned.physical || owned.physical->project != device.project.get() ||
        owned.physical->version != device.version) {
      LogixTagOwned::Resolution resolution{device.project.get(), device.version, std::nullopt};
      const WCHAR* text = tag.tag != nullptr ? tag.tag->GetAddress() : nullptr;
      if (text != nullptr) {
        TagShape shape;
        shape.programName = owned.programName;
        shape.wordAligned = ManyElements(tag);
        shape.elements = ElementCountOf(tag);
        resolution.address = ResolveTagSymbol(*device.project, device.version, text, shape);
      }
      owned.physical = std::move(resolution);
    }
    address = owned.physical->address;
  });
  return address;
}

// A block request's first element, resolved afresh: the request shares its first member's
// registry entry, whose resolution is the member's own.
std::optional<PhysicalAddress> BlockResolution(const CScanTag& request, const BlockRead& block,
                                               const DeviceProject& device) {
  const WCHAR* text = request.tag != nullptr ? request.tag->GetAddress() : nullptr;
  if (text == nullptr) return std::nullopt;
  TagShape shape;
  std::u16string program;
  TagRegistry().With(AreaOf(request).owned, [&](const LogixTagOwned& owned) { program = owned.programName; });
  shape.programName = program;
  shape.wordAligned = true;
  shape.elements = block.elementCount;
  return ResolveTagSymbol(*device.project, device.version, ElementAddress(text, block.firstElement, true), shape);
}

// A single scalar read with nothing else to it: read through its whole symbol when blocking.
bool UsesSingleAccess(const CScanTag& tag, int protocol) {
  if (protocol == kPhysicalNonBlocking) return true;
  const LogixTagArea& area = AreaOf(tag);
  return tag.flags.writeRequest || ManyElements(tag) || area.block || area.Has(kTagReadBeforeWrite);
}

}  // namespace

PhysicalRoute RouteOf(const CScanTag& tag, const DeviceProject& device, const BlockRead* block) {
  PhysicalRoute route;
  const LogixTagArea& area = AreaOf(tag);
  if (device.protocol == kSymbolic || device.project == nullptr || area.Has(kTagForceSymbolic) ||
      tag.dataType == DATATYPE_BOOLEAN_ARRAY || area.Has(kTagBoolArray)) {
    return route;
  }
  std::optional<PhysicalAddress> address;
  if (block != nullptr) {
    if (device.protocol != kPhysicalNonBlocking) return route;
    address = BlockResolution(tag, *block, device);
    route.blockElements = block->elementCount;
  } else if (!tag.flags.blockRecord) {
    address = ResolutionOf(tag, device);
  }
  if (!address || address->dataAddress == 0) return route;
  const LogixSymbol* symbol = FindSymbol(*device.project, device.version, address->symbol);
  const std::optional<std::uint32_t> size = symbol != nullptr ? SymbolDataSize(*symbol) : std::nullopt;
  if (!size) return route;
  route.address = std::move(*address);
  route.symbolSize = *size;
  route.addressing =
      block != nullptr || UsesSingleAccess(tag, device.protocol) ? Addressing::NonBlocking : Addressing::Blocking;
  return route;
}

PhysicalRange PhysicalRangeOf(const CScanTag& tag, const PhysicalRoute& route) {
  if (route.addressing == Addressing::Blocking) {
    return {route.address.dataAddress, (kUnitBytes + route.symbolSize) / kUnitBytes};
  }
  const std::uint32_t unit = static_cast<std::uint32_t>(ElementWidth(route.address.cipType));
  const std::uint32_t address = route.address.dataAddress + route.address.dataOffset;
  if (tag.flags.blockRecord) {
    const std::uint32_t bytes = route.address.offsetRemainder + route.blockElements * unit;
    return {address, std::max<std::uint32_t>((bytes + kUnitBytes - 1) / kUnitBytes, 1)};
  }
  std::uint32_t units = unit > kUnitBytes ? unit / kUnitBytes : 1;
  if (ManyElements(tag)) units = (kUnitBytes + ElementCountOf(tag) * unit) / kUnitBytes;
  return {address, std::max<std::uint32_t>(units, 1)};
}

std::vector<std::uint8_t> PhysicalWritePath(const UploadState& project, const PhysicalAddress& address) {
  std::vector<std::uint8_t> path;
  const auto instance = [&path](std::uint8_t classId, std::uint16_t number) {
    path.insert(path.end(),
                {0x20, classId, 0x25, 0x00, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8)});
  };
  const LogixSymbol* symbol = FindSymbol(project, address.symbol.uploadVersion, address.symbol);
  if (symbol == nullptr) return path;
  if (address.symbol.table != 0) {
    const LogixSymbolTable* table = project.programs[address.symbol.table - 1].get();
    if (table != nullptr && table->programInstance != 0) instance(0x68, table->programInstance);
  }
  instance(0x6B, symbol->instance);
  if (address.memberPath.size() > 2) path.insert(path.end(), address.memberPath.begin() + 2, address.memberPath.end());
  return path;
}

bool StorePhysicalBlock(CScanTag& request, const PhysicalRoute& route, std::span<const std::uint8_t> data) {
  const std::uint8_t cipType = route.address.cipType;
  const std::size_t start = route.address.offsetRemainder;
  const std::size_t length = std::size_t{route.blockElements} * ElementWidth(cipType);
  if (length == 0 || start > data.size() || data.size() - start < length) return false;
  SetTagCipType(request, cipType);
  StoreRawByCipType(request, static_cast<BYTE*>(FwGetTagData(&request)), data.subspan(start, length), cipType);
  return true;
}

bool DecodePhysicalValue(CScanTag& tag, const PhysicalRoute& route, std::span<const std::uint8_t> data) {
  const PhysicalAddress& address = route.address;
  const std::uint8_t cipType = address.cipType;
  const std::size_t width = ElementWidth(cipType);
  if (width == 0) return false;
  std::size_t start = address.offsetRemainder;
  if (route.addressing == Addressing::Blocking) start += address.dataOffset;
  const std::size_t length = ManyElements(tag) ? std::size_t{ElementCountOf(tag)} * width : width;
  if (start > data.size() || data.size() - start < length) return false;
  SetTagCipType(tag, cipType);
  CipTagShape shape = ShapeOf(tag);
  if (address.bitMask && cipType != kBoolWords) {
    shape.packedBool = true;
    shape.bitMask = *address.bitMask;
  }
  const std::span<const std::uint8_t> value = data.subspan(start, length);
  return ManyElements(tag) ? DecodeCipBlock(shape, cipType, value, tag.value)
                           : DecodeCipValue(shape, cipType, value, tag.value);
}

PhysicalReply ReadPhysicalReply(std::span<const std::uint8_t> reply) {
  PhysicalReply answer;
  enip::CipReply head;
  if (!enip::DecodeCipReply(reply, head)) return answer;
  if (head.service != (enip::kServiceReadTag | enip::kReplyBit)) {
    answer.kind = PhysicalReply::Kind::WrongService;
    return answer;
  }
  answer.generalStatus = head.generalStatus;
  answer.extendedStatus = head.extendedStatus;
  if (head.generalStatus != 0 && head.generalStatus != enip::kStatusPartialTransfer) {
    answer.kind = PhysicalReply::Kind::CipError;
    return answer;
  }
  answer.kind = PhysicalReply::Kind::Data;
  answer.data = head.data;
  return answer;
}

}  // namespace nx::cipnet
