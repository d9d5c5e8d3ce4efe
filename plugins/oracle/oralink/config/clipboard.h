// The connector's four clipboard formats, registered by name when the module is loaded: a
// connection of either kind (its binary record with its items, password sealed) and a list
// of items of either kind (a u32 count, then the records). Records go to the process's own
// clipboard in memory blocks grown in steps of 128 bytes.
#pragma once

#include <optional>
#include <vector>

#include "platform/win/types.h"
#include "plugins/oracle/oralink/model.h"

namespace nx::oralink {
class COraclePlugin;
}

namespace nx::oralink::config {

struct ClipboardFormats {
  UINT mocConnection;
  UINT mesConnection;
  UINT mocItems;
  UINT mesItems;
};
const ClipboardFormats& Formats();
UINT ConnectionFormat(Kind kind);
UINT ItemFormat(Kind kind);

// The bytes of a connection's record, or of a count and item records; nothing when a record
// cannot be written (a password that cannot be sealed).
std::optional<std::vector<BYTE>> ConnectionBytes(COracleConnection& connection);
std::optional<std::vector<BYTE>> ItemBytes(const std::vector<COracleItem*>& items);

// Replaces the clipboard's contents with the bytes under the format (opened without an owner
// window); false, the clipboard unchanged, when it cannot be opened.
bool PutOnClipboard(UINT format, std::vector<BYTE> bytes);

// Whether the clipboard holds a connection of the kind, or items of the kind.
bool HoldsConnection(Kind kind);
bool HoldsItems(Kind kind);

// Adds the records of a block through the connector: a connection of the kind (connection
// null), or items of the kind into `connection`. A record that cannot be read ends the paste;
// records added before it stay. Refused records are destroyed by the connector.
void PasteConnection(COraclePlugin& plugin, Kind kind, const std::vector<BYTE>& bytes);
void PasteItems(COraclePlugin& plugin, COracleConnection* connection, Kind kind, const std::vector<BYTE>& bytes);

// The tree's paste: the first format that applies of a MOC connection, an MES connection,
// MOC items when `selected` is a MOC connection, MES items when it is an MES one.
void PasteOnTree(COraclePlugin& plugin, HWND owner, COracleConnection* selected);
// The list's paste: MOC items, else MES items, into `shown` (refused by kind there).
void PasteInList(COraclePlugin& plugin, HWND owner, COracleConnection* shown);

}  // namespace nx::oralink::config
