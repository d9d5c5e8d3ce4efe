// The frames a simulator recorded as a capture file that tshark reads (EtherNet/IP on port
// 44818), and tshark's output on it.
#pragma once

#include <string>

#include "tests/sim/simulator.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace nx::cipnet {

// tshark's output alone: its notes on the error stream stay out.
inline test::CommandRun Tshark(const std::string& capture, const std::string& arguments) {
  return test::RunCommand("(tshark -r '" + capture + "' " + arguments + " 2>/dev/null)");
}

// The capture's path in `folder`; empty when text2pcap refused the frames.
inline std::string CaptureOf(TempFolder& folder, const sim::Simulator& simulator) {
  folder.WriteAll("frames.txt", simulator.Record().Text2pcapInput());
  const std::string capture = folder.Os("frames.pcapng").string();
  const test::CommandRun convert = test::RunCommand("text2pcap -q -D -t '%H:%M:%S.%f' -T 50000,44818 '" +
                                                    folder.Os("frames.txt").string() + "' '" + capture + "'");
  return convert.status == 0 ? capture : std::string();
}

// The frames tshark finds malformed or warns about; empty when none.
inline std::string DissectorFaults(const std::string& capture) {
  return Tshark(capture,
                "-Y '_ws.malformed || _ws.expert.severity >= warning' -T fields -e frame.number -e _ws.expert.message")
      .output;
}

}  // namespace nx::cipnet
