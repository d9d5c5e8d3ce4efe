// Item operations that several plug-in callbacks share.
#pragma once

#include "platform/com/variant.h"
#include "platform/win/types.h"

class CItem;

namespace nx::plugins {

class PlugInServer;
struct ItemRequest;

// Attaches the item; a rejected item is released again. True when attached and not
// rejected; the request then holds what the project found.
bool AttachItem(PlugInServer& server, const WCHAR* itemId, ItemRequest& request, CItem* item);

// The data logger's and OPC DX's item add: an empty ID fails; the requested VARTYPE becomes
// the item's canonical one on success.
BOOL AddTypedItem(PlugInServer& server, CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD scanRate);
// Resolves without attaching (writable preset as given); the canonical VARTYPE on success.
BOOL ValidateTypedItem(PlugInServer& server, const WCHAR* itemId, VARTYPE* type, int writablePreset);

// A client write from a plug-in: for an item of a tag, a scalar value of another VARTYPE
// than the tag's client type is converted first (false when it cannot be); then the
// project's trusted write.
BOOL WriteConvertedItem(PlugInServer& server, CItem* item, const VARIANT* value, DWORD transaction);

}  // namespace nx::plugins
