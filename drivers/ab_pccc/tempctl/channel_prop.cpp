/*
 * Builds the channel's settings object, copying the base record when a source is given.
 */
#include "drivers/ab_pccc/tempctl/channel_prop.h"

namespace nx::tempctl {

CBulletin900ChannelProp::CBulletin900ChannelProp(CTableObj* owner, CBulletin900ChannelProp* source)
    : CCustomProp(owner, 0) {
  if (source != nullptr) Copy(*source);
}

}  // namespace nx::tempctl
