/*
 * Fills a tag database with the rows of the UDC's Modbus map that the given model has. A model
 * mask on the row decides whether it is kept, and its number and bit become the address text of
 * the tag.
 */
#include "drivers/honeywell_roc/hw_udc_eth/generation/tag_generator.h"

#include "drivers/honeywell_roc/hw_udc_eth/generation/tag_tables.h"
#include "drivers/kit/jobs/tag_builder.h"

namespace nx::udc {
namespace {

constexpr DWORD kScanRateMs = 500;

// The padding keeps the leading table digit: address 1 becomes 000001. Address 400001 with bit 3
// becomes 400001.03.
CString AddressText(const UdcTagRow& row) {
  CString text;
  if (row.bit == kNoBit) {
    text.Format(u"%06u", static_cast<unsigned>(row.address));
  } else {
    text.Format(u"%06u.%02u", static_cast<unsigned>(row.address), static_cast<unsigned>(row.bit));
  }
  return text;
}

}  // namespace

void GenerateUdcTags(CTagDatabaseContainer& container, UdcModel model) {
  // Indexes 0, 1 and 2 give 1, 2 and 4, so a row with mask 254 is left out for the UDC2500 alone.
  const auto modelBit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(model));
  kit::TagBuilder builder(container);
  for (const UdcTagTable& table : UdcTagTables()) {
    const CString group(table.group);
    for (const UdcTagRow& row : table.rows) {
      if ((row.models & modelBit) == 0) continue;
      builder.Add(group, CString(row.name), AddressText(row), CString(row.description), row.type, kScanRateMs,
                  row.access);
    }
  }
}

}  // namespace nx::udc
