// The symbols a connection uploads from the Logix simulator are those the npm st-ethernet-ip
// client lists from it: the controller's (its programs and Map and Task items aside) and each
// program's, by name and type code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/tests/sample_project.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"
#include "tests/support/wait_until.h"

namespace nx::cipnet {
namespace {

// Writes the highest byte first, so the address is expected as a number in host order.
std::string AddressText(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Builds the text form that tag_list.js prints: program, name and type code in hex, with an empty
// program for controller scope. Both lists are compared as text, so a change of format here needs
// the same change in the script.
std::string Line(const std::u16string& program, const LogixSymbol& symbol) {
  std::ostringstream line;
  // A BOOL's upper bits can carry a bit position, so it is cut down to 0xC1. For other types only
  // the low 12 bits stay, which drops the structure and array flags: 0x20C4 becomes c4.
  const std::uint16_t code = (symbol.typeWord & 0xFF) == 0xC1 ? 0xC1 : symbol.typeWord & 0x0FFF;
  line << std::string(program.begin(), program.end()) << "|" << std::string(symbol.name.begin(), symbol.name.end())
       << "|" << std::hex << code;
  return line.str();
}

TEST(ProjectUploadPeers, SymbolsEqualStEthernetIpsTagList) {
  if (std::string(NX_NODE_PROGRAM).empty() ||
      !std::filesystem::exists(std::string(NX_ST_ETHERNET_IP_DIR) + "/node_modules/st-ethernet-ip")) {
    GTEST_SKIP() << "no Node.js or st-ethernet-ip";
  }
  sim::LogixSimulator controller;
  controller.SetDints("Counter", {42});
  FillProject(controller.Project());
  // Small pages, so that the symbols have to be put together from more than one reply.
  controller.Project().SetPageRecords(3);
  sim::Simulator simulator{controller};
  // The script is told the address but no port, so the simulator has to listen on the standard
  // EtherNet/IP port.
  sim::TcpServer server{simulator, sim::TestLoopbackAddress(), enip::kEnipTcpPort};
  ASSERT_TRUE(server.Listening());

  const test::CommandRun run = test::RunCommand(std::string(NX_NODE_PROGRAM) + " " + NX_ST_ETHERNET_IP_DIR +
                                                "/tag_list.js " + AddressText(server.Endpoint().address));
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> listed;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(':') == std::string::npos) listed.push_back(line);  // programs, Map and Task items aside
  }

  RecordingHost host;
  CVALSock socket(host, UploadingSettings(server.Endpoint()));
  // The read that opens the connection waits for the upload.
  const auto read = std::make_shared<DintRead>("Counter");
  // Offered again until the socket accepts it.
  ASSERT_TRUE(test::WaitUntil([&] { return socket.ProcessRequest(read, 1000, 1); }));
  ASSERT_TRUE(read->Wait());
  ASSERT_TRUE(host.WaitForUploads(1));
  const std::unique_ptr<UploadState> project = host.TakeProject();
  ASSERT_NE(project, nullptr);
  std::vector<std::string> uploaded;
  for (const LogixSymbol& symbol : project->controller.symbols) uploaded.push_back(Line(u"", symbol));
  for (const auto& program : project->programs) {
    // Programs fill the table from the front, so the first empty slot ends it.
    if (!program) break;
    for (const LogixSymbol& symbol : program->symbols) uploaded.push_back(Line(program->name, symbol));
  }
  // The two sides may list the symbols in different orders; only the contents count.
  std::sort(listed.begin(), listed.end());
  std::sort(uploaded.begin(), uploaded.end());
  EXPECT_EQ(uploaded, listed);
  // Keeps the comparison from passing on two lists that are equally short or empty.
  EXPECT_EQ(uploaded.size(), 4u);
}

}  // namespace
}  // namespace nx::cipnet
