#include "drivers/ab_pccc/cardnet/model_hints.h"

#include "drivers/ab_pccc/cardnet/models.h"

namespace nx::cardnet {

std::vector<AddressHint> ModelHints(int model) {
  if (model < 0 || model >= kModelCount) return {};
  return ab_pccc::NetworkModelHints(model == kModelPlc5);
}

}  // namespace nx::cardnet
