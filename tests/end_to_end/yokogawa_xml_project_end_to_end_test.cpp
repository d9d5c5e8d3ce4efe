// A user's XML project of the Yokogawa recorder drivers in the server's application object, in
// this process (yokogawa_project.xml): a DX device and a DXP device, each with its settings in
// the project. The project opens with every setting, and saved, opened and saved again it
// gives the same document, the passwords kept as their coded elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "server/runtime/app/app_external_config_host.h"
#include "tests/end_to_end/nexhost_fixture.h"

namespace nx::app::test {
namespace {

// Binary mode keeps line ends as they are, so two files compare byte for byte. A file that can't
// be opened gives an empty string.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The summary of the channel's first device's settings.
std::string DeviceSummary(CServerApp& app, const WCHAR* channelName) {
  // Looks the channel up by name on each call, so no pointer is kept across OpenProject. A missing
  // channel or device gives a short text instead of a crash, and the comparison that uses it then
  // shows what was absent.
  auto* channel = static_cast<CChannel*>(app.GetProject().GetChannelTable().Find(channelName));
  if (channel == nullptr) return "no channel";
  CDevice* device = channel->GetDevice(0);
  if (device == nullptr || device->GetCustomProp() == nullptr) return "no device settings";
  CString text;
  device->GetCustomProp()->GetSettingsText(text);
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

class YokogawaXmlProjectTest : public ::testing::Test {
 protected:
  // The body runs after the members are initialised, so the program folder and project_ are ready
  // for the copy. A failed copy throws and fails the test at once.
  YokogawaXmlProjectTest() { std::filesystem::copy_file(NX_YOKOGAWA_PROJECT, project_); }

  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
  const std::filesystem::path project_ = folder_.Path() / "projects/recorders.xml";
};

TEST_F(YokogawaXmlProjectTest, ADxAndADxpDeviceSaveAndLoadUnchanged) {
  InProcessServer server({project_.string()});
  ASSERT_TRUE(server.started);
  const std::string dx = DeviceSummary(server.app, u"Plant");
  // Each line is looked for as a substring, so the order of the settings and any others in the
  // summary don't matter. The full text is kept in dx for the comparison after reloading.
  for (const char* line : {"Poll Interval: 250", "Special Data Handling: +INF", "Date & Time: System Time",
                           "Date Format: DD/MM/YY", "Device Tagname (Enhanced)", "Login Username: operator"}) {
    EXPECT_NE(dx.find(line), std::string::npos) << line << " in " << dx;
  }
  const std::string dxp = DeviceSummary(server.app, u"Line");
  // The /r/n in two of these are literal slashes and letters expected in the summary, not line
  // ends.
  for (const char* line : {"Poll Interval: 500", "Special Data Handling: -INF", "Login Username: viewer",
                           "Login User ID: 17/r/n", "User Function: setting/r/n"}) {
    EXPECT_NE(dxp.find(line), std::string::npos) << line << " in " << dxp;
  }

  AppExternalConfigHost files(server.app);
  const std::filesystem::path first = folder_.Path() / "projects/first.xml";
  const std::filesystem::path second = folder_.Path() / "projects/second.xml";
  ASSERT_TRUE(files.SaveProjectCopy(paths::FromOs(first.string()).c_str(), false, false));
  const std::string saved = FileText(first);
  // Checks the first save for settings of both devices. The Data elements are matched by their
  // stored numbers, with no decoding.
  for (const char* element : {"<yk_dx_eth:UserName>operator</yk_dx_eth:UserName>", "<yk_dx_eth:Data Value=\"177\"/>",
                              "<yk_dxp_eth:UserID>17</yk_dxp_eth:UserID>", "<yk_dxp_eth:Data Value=\"26\"/>"}) {
    EXPECT_NE(saved.find(element), std::string::npos) << element << " in " << saved;
  }
  // Opening the first copy replaces the running project, so the summaries and the second save
  // below come from what was loaded out of that file, not from the project opened at the start.
  ASSERT_TRUE(server.app.OpenProject(paths::FromOs(first.string()).c_str()));
  EXPECT_EQ(DeviceSummary(server.app, u"Plant"), dx);
  EXPECT_EQ(DeviceSummary(server.app, u"Line"), dxp);
  ASSERT_TRUE(files.SaveProjectCopy(paths::FromOs(second.string()).c_str(), false, false));
  // Compares the two saves with each other, not with the source project, whose layout may differ
  // from what the server writes. A setting lost or changed on loading would show up here even if
  // the summary leaves it out.
  EXPECT_EQ(FileText(second), saved);
}

}  // namespace
}  // namespace nx::app::test
