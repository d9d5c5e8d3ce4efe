// The module plugins/oralink.dll loaded by the server's Oracle host from a program folder:
// it binds, makes its storage folder beside itself, carries its configuration through the
// project's binary and XML sections, and its messages reach the event log as one line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/memory_file.h"
#include "server/runtime/plugin_hosts/oracle_host.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace nx::plugins::test {
namespace {

constexpr const WCHAR* kProgId = u"Valdora.Plexaro.V4";

class OralinkModuleTest : public PlugInHostTest {
 protected:
  OralinkModuleTest() : programFolder(nx::paths::FromOs(TempFolder().string() + "/")) {
    std::filesystem::create_directories(TempFolder() / "plugins");
    std::filesystem::create_symlink(NX_ORALINK_MODULE_DIR "/oralink.dll", TempFolder() / "plugins" / "oralink.dll");
  }
  // The stream of TwoConnectionsOfOneDatabase in a file on disk, opened for reading.
  void OpenStream(CFile& in);
  ScopedFolder programFolder;
};

// Two MOC connections of a data source that does not exist; the second's name holds a line
// break.
std::vector<BYTE> TwoConnectionsOfOneDatabase() {
  std::vector<BYTE> bytes;
  auto put = [&](const void* p, size_t n) {
    bytes.insert(bytes.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
  };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto text = [&](const std::u16string& t) {
    u32(static_cast<uint32_t>(t.size()));
    put(t.data(), t.size() * 2);
  };
  auto table = [&](uint32_t count) {
    u16(0);
    u16(0);
    u32(count);
    u32(0xFFFFFFFF);
  };
  u16(0);
  table(2);
  for (const std::u16string name : {u"A", u"Z\r\nZ"}) {
    u32(0);
    u16(0);
    u16(0);
    u16(1);
    bytes.push_back(0);
    text(name);
    u32(0);
    text(u"scott");
    text(u"tiger");
    text(u"nowhere");
    u32(1);
    table(0);
    text(u"");
    u32(1);
  }
  return bytes;
}

void OralinkModuleTest::OpenStream(CFile& in) {
  const std::vector<BYTE> stream = TwoConnectionsOfOneDatabase();
  const std::filesystem::path file = TempFolder() / "connector.bin";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  ASSERT_TRUE(in.Open(nx::paths::FromOs(file.string()).c_str(), CFile::modeRead));
}

TEST_F(OralinkModuleTest, TheModuleBindsMakesItsFolderAndCarriesItsConfiguration) {
  {
    COracleHost host(server, kProgId);
    EXPECT_TRUE(std::filesystem::is_directory(TempFolder() / "plugins" / "oralink"));
    CPlugInManager manager;
    manager.Add(&host);
    EXPECT_FALSE(manager.IsModified()) << "no configuration";

    CFile in;
    OpenStream(in);
    ASSERT_TRUE(host.LoadBinary(&in, 0));
    int modified = 1;
    EXPECT_TRUE(host.HasData(&modified));
    EXPECT_EQ(modified, 0);

    const std::filesystem::path project = TempFolder() / "project.xml";
    ASSERT_TRUE(SaveProjectXml(manager, project));
    std::ifstream saved(project);
    const std::string xml((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_NE(xml.find("MOCConnection"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("tiger"), std::string::npos) << "the password is sealed";
    const std::filesystem::path key = TempFolder() / "plugins" / "oralink" / "oralink.key";
    ASSERT_TRUE(std::filesystem::exists(key)) << "the key beside the layer's files";
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(LoadProjectXml(manager, project, u"oralink"));
    EXPECT_TRUE(host.HasData(&modified));

    CMemFile out;
    ASSERT_TRUE(manager.SaveBinary(&out));
    std::vector<BYTE> bytes = out.Detach();
    CMemFile back(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_TRUE(manager.LoadBinary(&back));
    EXPECT_TRUE(host.HasData(&modified)) << "the connections came back through the binary section";
    host.Start(0);
    host.Stop(true);
  }
  EXPECT_TRUE(log.Events().empty()) << log.Events()[0].text.size();
}

TEST_F(OralinkModuleTest, AMessageWithLineBreaksReachesTheLogAsOneLine) {
  const ::TempFolder odbc;
  nx::test::UseOdbcIni(odbc, "", "");
  COracleHost host(server, kProgId);
  CFile in;
  OpenStream(in);
  ASSERT_TRUE(host.LoadBinary(&in, 0));
  host.Start(0);
  // No data source of that name: the layer refuses the log-in, and the first tick reports it.
  const std::u16string expected = u"Failed to register MOC connection 'ZZ' with the Oracle interface (";
  EXPECT_TRUE(nx::test::WaitUntil([&] { return log.Contains(expected); }, std::chrono::seconds(20)));
  const auto started = std::chrono::steady_clock::now();
  host.Stop(false);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  for (const auto& event : log.Events()) {
    EXPECT_EQ(event.text.find(u'\n'), std::u16string::npos);
    EXPECT_EQ(event.type, 2);
  }
  host.Stop(true);
}

// A layer that refuses to start: the host reports the connector absent and frees it, and the
// event log holds message 52512 with the layer's reason as one error.
TEST_F(OralinkModuleTest, ALayerThatRefusesToStartLeavesNoConnector) {
  std::filesystem::remove(TempFolder() / "plugins" / "oralink.dll");
  std::filesystem::create_symlink(NX_ORALINK_REFUSING_MODULE, TempFolder() / "plugins" / "oralink.dll");
  EXPECT_THROW(COracleHost(server, kProgId), PlugInAbsent);
  ASSERT_EQ(log.Events().size(), 1u);
  EXPECT_EQ(log.Events()[0].text, u"Failed to initialize Oracle interface (the layer cannot start).");
  EXPECT_EQ(log.Events()[0].type, 2);
  EXPECT_TRUE(std::filesystem::is_directory(TempFolder() / "plugins" / "oralink")) << "made before the layer's start";
}

}  // namespace
}  // namespace nx::plugins::test
