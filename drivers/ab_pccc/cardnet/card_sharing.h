// Channels that share one interface card must agree on its settings: which other channels'
// settings count as the same card with other settings (the question put to the user), which
// ones are brought in line and with what, and the I/O port one ISA card may not share with a
// card at another memory address.
#pragma once

#include "drivers/ab_pccc/cardnet/channel_prop.h"

namespace nx::cardnet {

// Whether `other` uses the card of `mine` with settings that differ where they must agree.
bool ListedAsMatching(const CardChannelSettings& mine, const CardChannelSettings& other);

// Whether `other` is brought in line with `mine` (and then what it takes: CopySharedSettings).
bool UpdatedToMatch(const CardChannelSettings& mine, const CardChannelSettings& other);
// The card settings of `mine` that `other` takes, through its setters.
void CopySharedSettings(const CardChannelSettings& mine, CCardChannelProp& other);

// Whether `other` has the I/O port of `mine` at another memory address.
bool PortConflicts(const CardChannelSettings& mine, const CardChannelSettings& other);

}  // namespace nx::cardnet
