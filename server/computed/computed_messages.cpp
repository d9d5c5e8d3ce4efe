#include "server/computed/computed_messages.h"

#include "platform/resources/string_table.h"
#include "server/model/driver_host/server_messages.h"

namespace nx::computed {
namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {kMsgSourceNotConnected, u"Unable to connect to item '%s' of computed tag '%s'."},
    {kMsgSourceCheckFailed,
     u"Computed tag '%s' is not started: a source item is missing, is an array, is a complex tag or refers back "
     u"to the tag."},
    {kMsgGroupTooDeep, u"The group cannot be added: computed tag groups nest at most nine levels deep."},
    {kMsgAliasNameTaken,
     u"The alias name '%s' for '%s' is already used by an alias of '%s'; the alias was named '%s' instead."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

void LogSourceNotConnected(const WCHAR* itemId, const WCHAR* tagName) {
  LogEventById(kMsgSourceNotConnected, itemId, tagName);
}

void LogSourceCheckFailed(const WCHAR* tagName) { LogEventById(kMsgSourceCheckFailed, tagName); }

void ShowGroupTooDeep() { MessageBoxById(kMsgGroupTooDeep); }

void LogAliasNameTaken(const WCHAR* wanted, const WCHAR* path, const WCHAR* holderPath, const WCHAR* given) {
  LogEventById(kMsgAliasNameTaken, wanted, path, holderPath, given);
}

}  // namespace nx::computed
