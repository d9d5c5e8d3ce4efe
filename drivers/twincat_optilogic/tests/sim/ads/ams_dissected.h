// What tshark's AMS dissector reads in the frames a simulator recorded: one line per AMS
// packet, "<command>\t<1 for a response, else 0>\t<the malformed mark, empty when well formed>".
#pragma once

#include <optional>
#include <string>

#include "tests/sim/frame_recorder.h"

namespace nx::sim::ads {

// Nothing when tshark or text2pcap is not installed, or the capture could not be made.
std::optional<std::string> AmsDissected(const FrameRecorder& frames);

}  // namespace nx::sim::ads
