// Making and copying steps by kind.
#pragma once

#include "tools/txnedit/model/command.h"

namespace nx::txn {

struct StepFactory {
  CTxnCommand* (*make)();
  CTxnCommand* (*copy)(const CTxnCommand& step);
};

// The factory of a kind of 1..39.
const StepFactory& StepFactoryOf(unsigned kind);

}  // namespace nx::txn
