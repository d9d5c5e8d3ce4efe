// The user-configurable driver's global data (its global buffers and global profile) in the
// server's application object, in this process: the block the driver holds travels with a
// binary project through its save and load, and an XML project carries none of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "platform/files/memory_file.h"
#include "platform/paths/paths.h"
#include "server/model/driver_host/driver.h"
#include "server/project/project.h"
#include "server/runtime/app/app_external_config_host.h"
#include "tests/end_to_end/nexhost_fixture.h"

namespace nx::app::test {
namespace {

using Bytes = std::vector<BYTE>;

constexpr std::size_t kFlagBytes = 256 * 4;

Bytes Saved(CDriver& driver) {
  CMemFile file;
  EXPECT_EQ(driver.LoadSaveGlobalData(0, &file), 1);
  return file.Detach();
}

bool Load(CDriver& driver, Bytes bytes) {
  CMemFile file;
  file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  return driver.LoadSaveGlobalData(1, &file) == 1;
}

// The empty block with buffers 0 and 255 present and holding `content`.
Bytes WithBuffers(const Bytes& empty, const std::string& content) {
  Bytes block = empty;
  block[0] = 1;
  block[4 * 255] = 1;
  Bytes pairs;
  for (int i = 0; i < 2; ++i) {
    const auto size = static_cast<std::uint32_t>(content.size());
    const auto* sizeBytes = reinterpret_cast<const BYTE*>(&size);
    pairs.insert(pairs.end(), sizeBytes, sizeBytes + 4);
    pairs.insert(pairs.end(), content.begin(), content.end());
  }
  block.insert(block.begin() + kFlagBytes, pairs.begin(), pairs.end());
  return block;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CDriver* DriverOfChannel(CServerApp& app, const WCHAR* name) {
  auto* channel = static_cast<CChannel*>(app.GetProject().GetChannelTable().Find(name));
  return channel != nullptr ? channel->GetDriver() : nullptr;
}

class TxnDriverGlobalData : public ::testing::Test {
 protected:
  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
};

TEST_F(TxnDriverGlobalData, TravelsWithBinaryProjectsAndNotWithXmlOnes) {
  InProcessServer server;
  ASSERT_TRUE(server.started);
  ASSERT_NE(AddChannelOf(server.app, u"User Configurable Driver", u"Line"), nullptr);
  CDriver* driver = DriverOfChannel(server.app, u"Line");
  ASSERT_NE(driver, nullptr);
  const Bytes empty = Saved(*driver);
  ASSERT_GT(empty.size(), kFlagBytes);
  const Bytes filled = WithBuffers(empty, "GLOBALBUFFER");
  ASSERT_TRUE(Load(*driver, filled));
  ASSERT_EQ(Saved(*driver), filled);

  AppExternalConfigHost files(server.app);
  const std::filesystem::path binary = folder_.Path() / "line.opf";
  const std::filesystem::path xml = folder_.Path() / "line.xml";
  ASSERT_TRUE(files.SaveProjectCopy(paths::FromOs(binary.string()).c_str(), false, false));
  ASSERT_TRUE(files.SaveProjectCopy(paths::FromOs(xml.string()).c_str(), false, false));
  EXPECT_EQ(FileText(xml).find("GLOBALBUFFER"), std::string::npos);

  // The binary project brings the block back into a driver that lost it.
  ASSERT_TRUE(Load(*driver, empty));
  ASSERT_TRUE(server.app.OpenProject(paths::FromOs(binary.string()).c_str()));
  driver = DriverOfChannel(server.app, u"Line");
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(Saved(*driver), filled);

  // The XML project leaves the driver's global data as it finds it.
  ASSERT_TRUE(Load(*driver, empty));
  ASSERT_TRUE(server.app.OpenProject(paths::FromOs(xml.string()).c_str()));
  driver = DriverOfChannel(server.app, u"Line");
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(Saved(*driver), empty);
}

}  // namespace
}  // namespace nx::app::test
