// The client's texts by number (the labels, messages and placeholders its records and
// dialogs show).
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::dxclient {

enum TextId : unsigned {
  kTextNoValue = 5068,           // a status value element without text
  kTextNoValueType = 5069,       // a status value element without a type
  kTextBadQuality = 5071,        // the status item's quality is not good
  kTextUnreadableStatus = 5072,  // the status document does not parse or lacks its root
};

// The text numbered `id`; empty for a number the table does not hold.
CString ClientText(unsigned id);

}  // namespace nx::dxclient
