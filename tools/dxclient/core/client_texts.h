// The client's texts by number (the labels, messages and placeholders its records and
// dialogs show).
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::dxclient {

enum TextId : unsigned {
  kTextConnecting = 5002,        // the busy indicator while connecting, "%s" the item URL
  kTextDiscovering = 5003,       // the busy indicator during discovery, "%s" the machine
  kTextLocalMachine = 5005,      // the local computer's label in the trees
  kTextNoValue = 5068,           // a status value element without text
  kTextNoValueType = 5069,       // a status value element without a type
  kTextBadQuality = 5071,        // the status item's quality is not good
  kTextUnreadableStatus = 5072,  // the status document does not parse or lacks its root
  kTextNoConfiguration = 10037,  // a DX server that offers no configuration interface
};

// The text numbered `id`; empty for a number the table does not hold.
CString ClientText(unsigned id);

}  // namespace nx::dxclient
