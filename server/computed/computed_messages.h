// The messages of the computed tags and aliases: their IDs, their texts (registered with
// the server's texts) and one call per message that logs or shows it.
#pragma once

#include "platform/win/types.h"

namespace nx::computed {

enum : UINT {
  kMsgSourceNotConnected = 1921,  // source or run item ID, tag name
  kMsgSourceCheckFailed = 1923,   // tag name
  kMsgGroupTooDeep = 2848,        // (none)
  kMsgAliasNameTaken = 2895,      // alias name wanted, object path, path that holds the name, name given
};

void LogSourceNotConnected(const WCHAR* itemId, const WCHAR* tagName);
void LogSourceCheckFailed(const WCHAR* tagName);
void ShowGroupTooDeep();
void LogAliasNameTaken(const WCHAR* wanted, const WCHAR* path, const WCHAR* holderPath, const WCHAR* given);

}  // namespace nx::computed
