// The editing operations' texts by message ID (in the resource file).
#pragma once

#include "platform/win/types.h"

namespace nx::project::editing {

enum EditingTextId : UINT {
  kEvtAddTagGroupFailed = 1839,   // no argument
  kEvtGeneratedTagExists = 2000,  // the tag's path
};

}  // namespace nx::project::editing
