// Which computer a machine name means, and whether a ProgID or class names this server's own
// OPC server (a channel must never connect the server to itself).
#pragma once

#include <string>
#include <string_view>

namespace nx::opclink {

// True for an empty name, "localhost" in any case, this computer's full host name in any case
// and exactly "127.0.0.1".
bool IsLocalMachineName(std::u16string_view name);

// The class registered for the ProgID, then IsOwnServerClsid; false when it has none.
bool IsOwnServerProgID(std::u16string_view progId);

// True when the class's LocalServer32 program (HKEY_CLASSES_ROOT) lies in the program folder.
bool IsOwnServerClsid(std::u16string_view clsidText);

// "machine//progId", or "localhost//progId" without a machine.
std::u16string FormatServerNode(std::u16string_view machine, std::u16string_view progId);

}  // namespace nx::opclink
