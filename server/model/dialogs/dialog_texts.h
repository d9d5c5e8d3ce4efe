// The texts of the object model's dialogs, by message ID, among the server's message texts.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model {

enum DialogTextId : UINT {
  // The tag group name dialog.
  kMsgGroupNameTaken = 2821,
  kTextNewGroupName = 5118,
  kTextNewGroupTitle = 5153,
  // The address hint dialog.
  kTextColumnAddress = 5390,
  kTextColumnDataTypes = 5391,
  kTextColumnArrays = 5392,
  kTextColumnExample = 5393,
  kTextAllDataTypes = 5394,
  kTextArraysShape = 5395,
  // The column titles of the phone book dialog's list.
  kTextColumnDescription = 5185,
  kTextColumnName = 5200,
  kTextColumnNumber = 5205,
};

// The text; empty when there is none.
CString DialogText(UINT id);
// A message box with the text, its icon chosen by the ID's range.
void ShowDialogMessage(UINT id);

}  // namespace nx::model
