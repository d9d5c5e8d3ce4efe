// The phone book's messages, by ID.
#pragma once

#include "platform/win/types.h"

namespace nx::model {

enum PhoneBookTextId : UINT {
  kMsgEntryNameTaken = 2830,  // entry name
  kMsgEntryNumberEmpty = 2835,
  kMsgConfirmEntryDelete = 5154,
};

}  // namespace nx::model
