// What a CX read request sends by its request type, and how its reply ends: the measured data
// of the block's data numbers ("FD1,001,020", binary), channel alarm set points ("SA?"), PID
// parameters ("HP?", "HI?", "HD?"), loop alarm set points ("AV?"), loop set points ("GO?"), a
// loop's SP and PID numbers ("FP2") and modes ("FM2"), the digital status ("FN", binary) and
// the ramp rates ("HH?", "HL?"). Nothing for the types answered from what the device said.
#pragma once

#include <optional>
#include <string>

#include "drivers/protocols/yokogawa/recorder_replies.h"

namespace nx::yokogawa::yk_cx_eth {

struct ReadCommand {
  std::string bytes;
  ReplyForm form = ReplyForm::Listing;
};

// `first` and `last`: the block's first and last number (data number, channel or loop).
std::optional<ReadCommand> ReadCommandOf(int request, int first, int last);

}  // namespace nx::yokogawa::yk_cx_eth
