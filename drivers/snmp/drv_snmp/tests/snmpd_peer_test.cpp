// The agent the runtime's tests poll: net-snmp's snmpd with a private configuration, ready on
// a loopback port of its own, keeping its state in its own folder only.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/peers/snmpd_agent.h"

namespace nx::snmp {
namespace {

std::map<std::string, std::filesystem::file_time_type> Listing(const char* root) {
  std::map<std::string, std::filesystem::file_time_type> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    files[entry.path().string()] = entry.last_write_time(error);
  }
  return files;
}

TEST(SnmpdPeer, AnswersOnItsOwnPortAndKeepsItsStateInItsFolder) {
  const auto state = Listing("/var/lib/snmp");
  std::string folder;
  {
    nx::snmp_peers::SnmpdAgent agent({.address = 0x7F000001 + 40, .tcpToo = true, .excludedModules = {}});
    ASSERT_TRUE(agent.Ready());
    EXPECT_EQ(agent.AddressText(), "127.0.0.41");
    nx::snmp_peers::SnmpdAgent second({.address = 0x7F000001 + 41, .excludedModules = {}});
    ASSERT_TRUE(second.Ready());
    EXPECT_NE(agent.Folder(), second.Folder());
    folder = agent.Folder();
    agent.Stop();
    EXPECT_TRUE(std::filesystem::exists(folder + "/persist/snmpd.conf")) << "saved on exit, in its own folder";
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(Listing("/var/lib/snmp"), state);
}

}  // namespace
}  // namespace nx::snmp
