// The npm st-ethernet-ip client (tests/st_ethernet_ip, installed by scripts/setup-deps) builds
// the symbolic request path of a tag from its name: for every address without a bit, string or
// array-read ending it must equal the path of the address parser, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"

namespace nx::cipnet {
namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

TEST(StEthernetIpPeer, SymbolicPathsAreTheSame) {
  if (std::string(NX_NODE_PROGRAM).empty() ||
      !std::filesystem::exists(NX_ST_ETHERNET_IP_DIR "/node_modules/st-ethernet-ip")) {
    GTEST_SKIP() << "no Node.js or st-ethernet-ip (scripts/setup-deps installs it)";
  }
  const std::vector<std::string> addresses = {
      "MyTag",
      "A",
      "Ab",
      "Arr[300]",
      "Arr[255]",
      "Arr[0]",
      "Arr[65535]",
      "Arr[1,2,3]",
      "S.Member[2].X",
      "_Tag",
      "Local:1:I.Data",
      "Program:MainProgram.Counter",
      "Program:P.Udt[7].Field",
      std::string(40, 'N'),
  };
  std::string command = std::string(NX_NODE_PROGRAM) + " " NX_ST_ETHERNET_IP_DIR "/path.js";
  for (const std::string& address : addresses) command += " '" + address + "'";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string output;
  char chunk[512];
  while (fgets(chunk, sizeof(chunk), out) != nullptr) output += chunk;
  ASSERT_EQ(pclose(out), 0) << output;

  std::istringstream lines(output);
  for (const std::string& address : addresses) {
    std::string peer;
    ASSERT_TRUE(std::getline(lines, peer)) << address;
    int type = DATATYPE_LONG;
    LogixTagAddress parsed;
    ASSERT_EQ(ParseLogixTagAddress(std::u16string(address.begin(), address.end()), type, DATATYPE_LONG, parsed), 0)
        << address;
    EXPECT_EQ(Hex(parsed.path), peer) << address;
  }
}

}  // namespace
}  // namespace nx::cipnet
