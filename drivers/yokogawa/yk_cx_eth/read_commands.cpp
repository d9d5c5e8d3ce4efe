/*
 * Maps a request type to the query text that asks the recorder for it, paired with the form its
 * reply comes in. The measured data and the digital status come back as compact binary, the other
 * requests as a text listing.
 */
#include "drivers/yokogawa/yk_cx_eth/read_commands.h"

#include <cstdio>

#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {

std::optional<ReadCommand> ReadCommandOf(int request, int first, int last) {
  char text[32];
  const auto listing = [](const char* query) { return ReadCommand{QueryCommand(query), ReplyForm::Listing}; };
  switch (request) {
    case kMeasured:
      // The remainder holds each number to three digits: 1 and 20 give "FD1,001,020".
      std::snprintf(text, sizeof text, "FD1,%03d,%03d", first % 1000, last % 1000);
      return ReadCommand{QueryCommand(text), ReplyForm::CompactBinary};
    case kAlarmSetpoints:
      return listing("SA?");
    case kProportional:
      return listing("HP?");
    case kIntegral:
      return listing("HI?");
    case kDerivative:
      return listing("HD?");
    case kLoopAlarmSetpoints:
      return listing("AV?");
    case kLoopSetpoints:
      return listing("GO?");
    case kLoopNumbers:
    case kLoopModes:
      // One digit from `first` alone: loop 2 gives "FP2"; `last` plays no part.
      std::snprintf(text, sizeof text, request == kLoopNumbers ? "FP%1d" : "FM%1d", first % 10);
      return listing(text);
    case kDigital:
      return ReadCommand{QueryCommand("FN"), ReplyForm::CompactBinary};
    case kRampUp:
      return listing("HH?");
    case kRampDown:
      return listing("HL?");
    default:
      return std::nullopt;
  }
}

}  // namespace nx::yokogawa::yk_cx_eth
