// The status documents of an OPC DX server (its own, a source server's and a DX connection's
// status, XML texts published as item values) read into the display texts of the client's
// records. The texts are parsed with libxml2 without DTDs, entity expansion or network access.
#pragma once

#include <array>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"

struct _xmlNode;

namespace nx::dxclient {

// The quality (OPC_QUALITY_GOOD) a status value must have to be read.
constexpr WORD kGoodStatusQuality = 192;

// DXConnectionStatus: actual update rate, state, overridden, override value, source error
// diagnostic, source error ID, source item connected, source quality, source timestamp,
// source value, target item connected, write error diagnostic, write error ID, write quality,
// write timestamp, write value.
using ConnectionStatusTexts = std::array<CString, 16>;
// DXServerStatus: dirty flag, DX connection count, error diagnostic, error ID, maximum DX
// connections, server state.
using ServerStatusTexts = std::array<CString, 6>;
// DXSourceServerStatus: connect fail count, connect status, error diagnostic, error ID, last
// connect fail timestamp, last connect timestamp, last data change timestamp, ping time,
// source server connected.
using SourceServerStatusTexts = std::array<CString, 9>;

// Each fills its texts from a status item's value: a String of good quality whose document
// parses and has the expected root element empties the texts and sets those the document
// carries; anything else sets every text to the bad-quality text (quality not good) or the
// unreadable-status text.
void ReadConnectionStatus(const VARIANT& value, WORD quality, ConnectionStatusTexts& texts);
void ReadServerStatus(const VARIANT& value, WORD quality, ServerStatusTexts& texts);
void ReadSourceServerStatus(const VARIANT& value, WORD quality, SourceServerStatusTexts& texts);

// A status text on one line, as the property view shows a value: tabs become spaces and
// line feeds " | ".
CString StatusTextOnOneLine(const CString& text);

// The text content of `node`, or empty for none.
CString GetNodeText(const _xmlNode* node);
// The text of the first attribute of `node` whose name without prefix equals `name`
// (compared with case), or empty.
CString GetAttributeText(const _xmlNode* node, const char* name);

}  // namespace nx::dxclient
