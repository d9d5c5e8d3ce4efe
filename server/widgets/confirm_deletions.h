// The server-wide user-interface option that asks before a record is deleted from a list.
// The application sets it from its settings; it is on until then.
#pragma once

namespace nx::widgets {

bool ConfirmDeletions();
void SetConfirmDeletions(bool on);

}  // namespace nx::widgets
