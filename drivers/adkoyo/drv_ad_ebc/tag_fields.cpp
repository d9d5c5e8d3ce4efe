/*
 * Copies a parsed address into a scan tag, so that later code can work from the record without the
 * address. PlaceTag collects the driver's own fields in an EbcTagFields and stores them in the
 * record, and FieldsOf reads them back. Tags of a GS category also get a place in a block of
 * registers, and array tags their dimensions and size.
 */
#include "drivers/adkoyo/drv_ad_ebc/tag_fields.h"

#include "drivers/adkoyo/drv_ad_ebc/gs_values.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ebc {

namespace {

// Converts registers to bytes: offsets and block sizes are in bytes, while a block's start is a
// register number.
constexpr int kRegisterBytes = 2;

// The register's place in its block of 64; every GS tag is one register.
void PlaceGsTag(CScanTag& record, const AddressRow& row, int driverNumber) {
  const std::uint16_t reg = GsRegisterOf(row);
  // Register 130 lies in the block that starts at 128 (130 - 130 % 64), at byte offset 2 * 2 = 4
  // of the block's 128 bytes.
  const kit::BlockSpot spot{.key = GsBlockKey(driverNumber, row),
                            .blockStart = reg - reg % kGsBlockRegisters,
                            .offset = static_cast<int>(reg % kGsBlockRegisters) * kRegisterBytes,
                            .blockUnits = kGsBlockRegisters * kRegisterBytes};
  kit::SetBlockFields(record, spot, kit::BlockArea{}, kRegisterBytes, true);
}

}  // namespace

// The address must have its row set, as the pointer is followed unchecked. Base, slot, element and
// byte offset are narrowed to the widths of their fields, so they must already be in range.
void PlaceTag(CScanTag& record, const EbcAddress& address, int driverNumber) {
  const AddressRow& row = *address.row;
  EbcTagFields f;
  f.model = static_cast<std::int8_t>(row.model);
  f.category = static_cast<std::uint8_t>(row.category);
  f.base = static_cast<std::uint8_t>(address.base);
  f.slot = static_cast<std::uint8_t>(address.slot);
  f.element = static_cast<std::uint16_t>(address.element);
  f.kind = row.kind;
  f.readCode = row.readCode;
  f.writeCode = row.writeCode;
  f.ownSlot = address.ebcPrefix ? 1 : 0;
  f.action = row.action ? 1 : 0;
  f.byteOffset = static_cast<std::uint16_t>(address.byteOffset);
  f.mask = address.mask;
  // The mask is kept twice: in the driver's fields and in the record's own bitMask.
  record.bitMask = address.mask;
  if (IsGsCategory(row.category)) {
    f.gsRegister = GsRegisterOf(row);
    f.gsScaling = address.scaling;
    PlaceGsTag(record, row, driverNumber);
  }
  // For a tag that is no array, the array flag, dimensions and data size are left as they were.
  if (address.Array()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    record.dataSize = static_cast<int>(address.arrayBytes);  // Char and Byte elements: a byte each
  }
  // Stays after the GS branch, which still fills in the register and scaling of f.
  SetTagFields(record, f);
}

// Meaningful only for a record that PlaceTag has filled.
const EbcTagFields& FieldsOf(const CScanTag& record) { return TagFields<EbcTagFields>(record); }

}  // namespace nx::ebc
