/*
 * Forwards the dialogs' text and message box requests to the server-wide lookups by ID.
 */
#include "server/model/dialogs/dialog_texts.h"

#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::model {

CString DialogText(UINT id) { return host::ServerText(id); }

void ShowDialogMessage(UINT id) { MessageBoxById(id); }

}  // namespace nx::model
