#include "server/project/adapters/adapter_texts.h"

#include "platform/resources/string_table.h"
#include "server/model/driver_host/server_messages.h"

namespace nx::project::adapters {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kEvtItemNotResolved, u"Unable to add item '%s'. The item ID could not be resolved."},
    {kEvtDdeItemNotResolved, u"Unable to add DDE item '%s'. The item ID could not be resolved."},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

void LogItemEvent(UINT id, const WCHAR* itemId) { LogEventById(id, itemId); }

}  // namespace nx::project::adapters
