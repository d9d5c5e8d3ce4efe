// The settings object of a UPS channel: it holds no setting, only the head every settings
// object carries, so that project files keep their place for it.
#pragma once

#include "common/contract/custom_prop.h"

namespace nx::upsnet {

class CUpsChannelProp final : public CCustomProp {
 public:
  CUpsChannelProp(CTableObj* owner, CUpsChannelProp* source) : CCustomProp(owner, 0) {
    if (source != nullptr) Copy(*source);
  }
};

}  // namespace nx::upsnet
