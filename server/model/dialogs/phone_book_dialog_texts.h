// The texts of the phone book dialogs, among the server's message texts.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model {

// The text of a phone book dialog's ID (phone_book_dialog_ids.h); empty when there is none.
CString PhoneBookDialogText(UINT id);

}  // namespace nx::model
