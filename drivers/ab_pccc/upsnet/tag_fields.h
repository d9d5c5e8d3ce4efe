// The UPS driver's fields of a scan tag, and the identifiers they name: each distinct object
// identifier of the driver's tags is kept once, driver-wide, and a tag holds its number (with
// its device, also the key of the framework's block of a table column).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CScanTag;

namespace nx::upsnet {

struct UpsAddress;

struct UpsTagFields {
  std::uint32_t oid = 0;       // NamedOid's number; 0: none
  std::uint16_t index = 0;     // the row of a table column; 0 for a scalar
  std::uint8_t berType = 0;    // the syntax the agent reported for the object; 0 until known
  bool trapValue = false;      // a ":TV" tag
  bool errorReported = false;  // a read failure was logged for the tag
};

// The number of an identifier's text and arcs, the same for the same text.
std::uint32_t NameOid(const std::u16string& text, const std::vector<std::uint32_t>& arcs);
struct NamedOid {
  std::u16string text;
  std::vector<std::uint32_t> arcs;
};
// The identifier of a number NameOid gave (empty for any other).
NamedOid OidNamed(std::uint32_t number);

// Fills the record's fields and its block placement from its parsed address: a table column's
// rows of one device share the block of the column, scalars are read on their own.
void PlaceTag(CScanTag& record, const UpsAddress& address);

// The tag's full identifier: its own for a scalar, the column's for a row of a table (whose
// row the walk finds).
std::vector<std::uint32_t> ArcsOf(const CScanTag& record);
// The address text for messages.
std::u16string AddressTextOf(const CScanTag& record);

}  // namespace nx::upsnet
