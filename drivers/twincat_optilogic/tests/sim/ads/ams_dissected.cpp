/*
 * Writes the recorded frames as text into a temporary folder, has text2pcap wrap them in TCP
 * packets as a capture, and returns what tshark prints for the AMS packets in it.
 */
#include "drivers/twincat_optilogic/tests/sim/ads/ams_dissected.h"

#include <cstdlib>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace nx::sim::ads {

std::optional<std::string> AmsDissected(const FrameRecorder& frames) {
  if (std::system("command -v tshark >/dev/null 2>&1 && command -v text2pcap >/dev/null 2>&1") != 0) {
    return std::nullopt;
  }
  TempFolder capture;
  capture.WriteAll("frames.txt", frames.Text2pcapInput());
  const std::string text = capture.Os("frames.txt").string();
  const std::string pcap = capture.Os("frames.pcapng").string();
  // 48898 is the AMS/TCP port, by which tshark picks its AMS dissector.
  if (test::RunCommand("text2pcap -q -D -t '%H:%M:%S.%f' -T 50000,48898 '" + text + "' '" + pcap + "'").status != 0) {
    return std::nullopt;
  }
  return test::RunCommand("(tshark -r '" + pcap +
                          "' -Y ams -T fields -e ams.cmdid -e ams.state_response -e _ws.malformed 2>/dev/null)")
      .output;
}

}  // namespace nx::sim::ads
