// The editor's string table.
#include "tools/txnedit/editor/editor_strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::txnedit::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kGroupNestingLimit, u"Items not added because group nesting limit would be exceeded."},
    {strings::kTransferFailed, u"Error transfering data to server."},
    {strings::kNotFromServer, u"Transaction Editor must be invoked from server."},
    {strings::kClientsConnected, u"Cannot update server while clients are connected.  Disconnect and try again."},
    {strings::kServerSilent, u"Server is not responding."},
    {strings::kConfirmUpdate, u"This process is irreversible.  \nAre you sure you want to update server?"},
    {strings::kUpdateFirst, u"Update the server first?"},
    {strings::kConfirmNewDatabase,
     u"Creating a new document will clear out current configuration.\nAre you sure you want to create a new document?"},
    {strings::kConfirmNewGlobals,
     u"Are you sure you want to clear the global profile?\nAll devices including the current device will be affected "
     u"if any function blocks are referred."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
