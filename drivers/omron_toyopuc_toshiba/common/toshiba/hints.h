// The address hints of a Toshiba model record: for every register the model has, a hint for
// each data type the register takes (String, Boolean, Short, Word, Long, DWord, Float), the
// range up to the model's maximum less the type's reach; contacts, I bits and D bits are hinted
// read-only.
#pragma once

#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"

class CModelInfo;

namespace nx::toshiba {

void AddToshibaHints(ToshibaDriver driver, const ToshibaModel& model, CModelInfo& info);

}  // namespace nx::toshiba
