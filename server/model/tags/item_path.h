// Item paths name channels, devices, groups and tags joined by periods.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::model {

struct ItemPathStep {
  CString first;  // up to the first period, or the whole path
  CString rest;   // after the first period
  bool hasRest;   // whether there was a period
};

ItemPathStep SplitItemPath(const WCHAR* path);

}  // namespace nx::model
