// What the driver makes of a variable binding: its net-snmp type letter, its value by the
// tag's data type, and the texts of trap records and trap events.
#pragma once

#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/pdu_copy.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::snmp {

// The type letter of net-snmp's snmp_add_var for an ASN.1 type ("=" for any other).
char TypeLetter(std::uint8_t type);
// The letter a value of this binding teaches its object: "x" instead of "s" for an octet
// string holding a byte that is neither printable nor white space.
char LearnedLetter(const SnmpVar& var);
// True when some byte is neither printable nor white space.
bool NeedsHex(const std::vector<std::uint8_t>& bytes);
// Two upper-case hexadecimal digits per byte, one blank between bytes.
std::string HexText(const std::vector<std::uint8_t>& bytes);
// The OID as dotted numbers with a leading dot (".1.3.6"); "" for none.
std::string DottedOid(const Oid& name);

// The value of `var` for a tag of `dataType` (DATATYPE_*), the object's type letter deciding
// whether an octet string is read as hexadecimal; `hexAlways` false reads octet strings as
// text whatever the letter (table walks). An OBJECT IDENTIFIER is printed by the library.
// Types the driver does not convert give an empty value.
CVariantValue ConvertValue(const SnmpVar& var, int dataType, char letter, bool hexForLetterX = true);

// A binding's value text in a trap record: Boolean "1"/"0", signed integers, octet strings as
// text or hexadecimal, OIDs dotted, addresses as four numbers, unsigned counters; "" else.
std::string TrapValueText(const SnmpVar& var);
// A binding as a field of a trap event: its numeric OID, ":" and its value.
std::string EventFieldText(const SnmpVar& var);

}  // namespace nx::snmp
