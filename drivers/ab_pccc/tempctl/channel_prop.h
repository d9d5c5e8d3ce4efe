// The channel's settings object: the driver keeps no channel settings, so it holds the base
// record (version 0) only and adds nothing to the channel's summary.
#pragma once

#include "common/contract/custom_prop.h"

namespace nx::tempctl {

class CBulletin900ChannelProp final : public CCustomProp {
 public:
  CBulletin900ChannelProp(CTableObj* owner, CBulletin900ChannelProp* source);
};

}  // namespace nx::tempctl
