// The checks of a channel's card settings against the driver's other channels, shared by the
// channel wizard and the Interface Card page: the question whether channels on the same card
// are to take this channel's settings, bringing them in line, and the I/O port conflict.
#pragma once

class CChannel;

namespace nx::cardnet {
class CCardChannelProp;
}

namespace nx::cardnet::pages {

struct MatchingChannels {
  bool found = false;
  bool yes = false;  // the user's answer when channels were found
};

// The other channels are the driver's channels but the one that owns `record`.
MatchingChannels CheckMatchingChannels(CCardChannelProp& record);
// Brings the other channels on the card in line, then says so (message 5002).
void ApplyToMatchingChannels(CCardChannelProp& record);
// 1 after telling the user (message 5001) that another channel has the I/O port at another
// memory address; else 0.
int CheckPortConflict(CCardChannelProp& record);

}  // namespace nx::cardnet::pages
