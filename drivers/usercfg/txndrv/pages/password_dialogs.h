// The device password dialogs of the Transaction Editor page: Add Password, Change Password and
// Log In. Every text is taken upper case (passwords compare without regard to case), at most
// 15 characters, typed into password fields; each dialog's Help shows the password help.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/window.h"

namespace nx::txndrv::pages {

// A new password typed twice alike; false when cancelled.
bool AskNewPassword(CWnd* parent, CString& password);
// The working password replaced after the current one and a new one typed twice alike; false
// when cancelled (`password` unchanged then).
bool AskChangedPassword(CWnd* parent, CString& password);
// The working password typed again; false when cancelled.
bool AskLogIn(CWnd* parent, const CString& password);

}  // namespace nx::txndrv::pages
