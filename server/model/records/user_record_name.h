// The rules that every name a user gives a record obeys, with the server's messages for them.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model {

inline constexpr UINT kMsgNameEmpty = 2819;
// Names that begin with "_" are the server's own (its internal groups and tags).
inline constexpr UINT kMsgNameReserved = 2822;

// 0 when a user may give the name, else the message that says why not.
UINT CheckUserRecordName(const CString& name);

}  // namespace nx::model
