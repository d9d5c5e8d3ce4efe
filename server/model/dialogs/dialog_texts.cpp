#include "server/model/dialogs/dialog_texts.h"

#include "platform/resources/string_table.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::model {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kMsgGroupNameTaken, u"Another tag group here already has this name. Please enter a different name."},
    {kTextNewGroupName, u"Group"},
    {kTextNewGroupTitle, u"New Tag Group"},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// The table joins the server's message texts, which both read.
CString DialogText(UINT id) { return host::ServerText(id); }

void ShowDialogMessage(UINT id) { MessageBoxById(id); }

}  // namespace nx::model
