/*
 * Turns a checked address into the place its value has in the driver's reads. PlaceTag stores the
 * tag's own fields, then either marks an array as read on its own or gives the tag a block key, a
 * byte offset and a block size. SerialBlockKey builds that key from the block's first element, so
 * PlaceTag aligns the number before it calls it.
 */
#include "drivers/ti505/cpser/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/ti505/cpser/requests.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ti505 {
namespace {

// The key's areas of a device: sixteen families of elements, each with its pages.
constexpr std::uint32_t kFamiliesPerDevice = 16;
// The page takes the low 7 bits of the key's area, so it must stay below 128 or it would run into
// the family.
constexpr int kPageBits = 7;
constexpr int kStepsPerHalf = 8;
constexpr int kWordBytes = 2;

// A type smaller than a word still counts as 2 bytes; an array of 10 by 10 counts as 200.
int ValueBytes(const _tag505SERADDRESS& address) {
  if (address.IsArray()) return static_cast<int>(kWordBytes * address.Elements());
  const int size = GetDataTypeSize(static_cast<DATATYPE>(address.dataType));
  return size < kWordBytes ? kWordBytes : size;
}

}  // namespace

DWORD SerialBlockKey(int driverNumber, Area area, std::uint32_t first, bool secondHalf) {
  const Placement placement = Place(area, first);
  // A drum's absolute address tells its page already; the page field then tells the half of
  // a drum preset's steps.
  const std::uint32_t page = PageKindOf(area) == PageKind::Drum ? (secondHalf ? 1u : 0u) : placement.page;
  return kit::BlockKey(driverNumber, CodesOf(area).family << kPageBits | page, placement.absolute,
                       kFamiliesPerDevice << kPageBits);
}

void PlaceTag(CScanTag& record, const _tag505SERADDRESS& address, Framing framing, int driverNumber) {
  const Area area = address.type->area;
  Ti505SerialTagFields fields;
  fields.number = address.number;
  fields.area = static_cast<std::uint8_t>(area);
  fields.mask = address.type->types == SerialTypeGroup::Discrete ? kDiscreteOnMask : address.mask;
  // Stored one higher so that 0 can mean "no step".
  if (area == Area::DCP) fields.stepPlusOne = static_cast<std::uint8_t>(address.bit + 1);
  record.bitMask = fields.mask;

  const int size = ValueBytes(address);
  if (address.IsArray()) {
    fields.blockFirst = address.number;
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    SetTagFields(record, fields);
    kit::SetOwnRead(record, size);
    return;
  }

  const std::uint32_t elementBytes = BlockElementBytes(area);
  kit::BlockSpot spot;
  if (area == Area::DCP) {
    const int step = address.bit;
    fields.blockFirst = address.number;
    // Step 8 is in the first half at offset 14, step 9 in the second at offset 0, and step 12
    // there at offset 6.
    spot.key = SerialBlockKey(driverNumber, area, address.number, step > kStepsPerHalf);
    spot.offset = ((step - 1) % kStepsPerHalf) * kWordBytes;
    spot.blockUnits = kStepsPerHalf * kWordBytes;
  } else {
    const std::uint32_t pageSize = PageSize(area);
    // Numbers start at 1, pages and blocks at 0. With pages of 1024 and blocks of 32, number 1100
    // gives page 1, inPage 75 and blockStart 64, so blockFirst is 1089 and the tag lies 11
    // elements into its block.
    const std::uint32_t a0 = address.number - 1;
    const std::uint32_t page = a0 / pageSize;
    const std::uint32_t inPage = a0 % pageSize;
    const std::uint32_t blockSize = BlockElements(area, framing, page > 0);
    const std::uint32_t blockStart = kit::AlignedStart(inPage, blockSize);
    fields.blockFirst = page * pageSize + blockStart + 1;
    spot.key = SerialBlockKey(driverNumber, area, fields.blockFirst);
    // Memory types of one family can share a block; subOffset leads to this type's part of the
    // element.
    spot.offset = static_cast<int>((inPage - blockStart) * elementBytes + CodesOf(area).subOffset);
    spot.blockUnits = blockSize * elementBytes;
  }
  SetTagFields(record, fields);
  kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
}

const Ti505SerialTagFields& FieldsOf(const CScanTag& record) { return TagFields<Ti505SerialTagFields>(record); }

}  // namespace nx::ti505
