// What the model records of both ROC drivers hold alike: numeric device IDs 1-255 (1 by
// default), at most 32 devices and a 3000 ms request time-out; the hints are each model's.
#pragma once

#include "platform/win/types.h"

class CModelInfo;

namespace nx::roc::wiring {

void FillModelRecord(CModelInfo& info, const WCHAR* name);

}  // namespace nx::roc::wiring
