// The write of a client's value to a tag: booleans made VARIANT_TRUE, and a value of another
// type converted to the item's canonical type by the conversion rules in force, then handed to
// the tag database. Shared by the groups' writes and the group-less item I/O.
#pragma once

#include "common/contract/item.h"
#include "platform/com/variant.h"

namespace nx::opc {

// Hands `value` to the tag database as the write of `item`, whose canonical type is
// `canonical`; `transaction` comes back with the write's completion. The conversion uses
// `clientLocale` when the compliance settings respect the client's language, else no locale.
// OPC_E_BADTYPE for an empty value under the OPC DA 2.05A data type handling; else a failed
// conversion's result or the tag database's.
HRESULT WriteConverted(CItem& item, VARTYPE canonical, const VARIANT& value, DWORD transaction, LCID clientLocale);

}  // namespace nx::opc
