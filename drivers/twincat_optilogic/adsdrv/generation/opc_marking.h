// The OPC markings TwinCAT programmers give variables: as properties in the symbol file
// ("OPC" = "1", "OPC_FILTER", "OPC_PROP[0005]") or as markers in a comment after a tilde
// ("OPC:1:", "OPC_FILTER:value:", "OPC_PROP[0005]:value:", a marker's value ending at the next
// ':' or ')'). A variable is marked for OPC when it carries OPC = 1 and, with a filter string
// set, an OPC_FILTER equal to it (letter case ignored). Property 5 gives its access: 1 read
// only, 2 write only, anything else read/write. Names are compared in upper case with their
// spaces removed, so "OPC_PROP [0005]" counts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_model.h"

namespace nx::adsdrv {

// Whether a property list marks its variable for OPC; an empty list inherits `parentMark`.
bool MembersPassOpcFilter(std::span<const TpyProperty> properties, bool parentMark, std::u16string_view filter);
// The access a member's property 5 gives: the first one of value 1 or 2; none of those gives
// read/write, an empty list the parent's access.
std::uint8_t GetMemberOpcAccess(std::span<const TpyProperty> properties, std::uint8_t parentAccess);
// The access a symbol's properties give: the first property 5 decides, whatever its value.
std::uint8_t SymbolOpcAccess(std::span<const TpyProperty> properties);

// Whether an uploaded symbol's comment marks it for OPC.
bool PassesOpcFilter(std::u16string_view comment, std::u16string_view filter);
// The access an uploaded symbol's comment gives.
std::uint8_t GetOpcAccessRights(std::u16string_view comment);
// The value of the marker whose name starts at `position` of the upper-cased comment: from the
// first ':' to the next ':' or ')', trimmed; empty when it has neither.
std::u16string ExtractMarkerValue(std::u16string_view text, std::size_t position);
// The comment before its markers: the text before the first '~'.
std::u16string_view StripCommentMarker(std::u16string_view comment);

}  // namespace nx::adsdrv
