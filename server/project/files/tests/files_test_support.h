// What the project file tests stand on: the simulator, memory-tag, Modbus Ethernet and BACnet
// drivers found in a program folder of their own, as the server finds its drivers, the server's services
// installed with a recording event log, and a scratch folder for the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "server/composition/server_hooks.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/driver_host/tests/host_test_support.h"
#include "server/model/tags/tests/tag_test_support.h"
#include "server/project/files/project_file_host.h"
#include "server/project/project.h"

namespace nx::project::files::test {

inline constexpr const WCHAR* kSimulator = u"Simulator";
inline constexpr const WCHAR* kMemoryTags = u"Memory Based";
// A driver whose devices keep properties of their own.
inline constexpr const WCHAR* kModbusEthernet = u"Modbus Ethernet";
// A driver whose channels and devices keep properties that XML projects store none of.
inline constexpr const WCHAR* kBacnet = u"BACnet";

// A user with every right and no network adapters.
class AllRights final : public model::RecordServices {
 public:
  DWORD GetCurrentUserRights() override { return ~DWORD{0}; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return 0; }
};

// The application's part of the file operations, doing nothing.
class NoFileHost final : public ProjectFileHost {
 public:
  void StopServingModules() override {}
  void StartServingModules() override {}
  void CloseProjectViews() override {}
  void ReloadProjectViews() override {}
  void RepaintMainWindow() override {}
  void OnProjectSaved() override {}
  void AddToRecentFiles(const WCHAR*) override {}
  void SetServiceDefaultProject(const WCHAR*) override {}
  int GetEditionCode() override { return 0; }
};

class FilesTest : public ::testing::Test {
 protected:
  FilesTest();
  ~FilesTest() override;

  // A channel of that driver with one device of the driver's first model.
  CChannel* AddChannel(const WCHAR* name, const WCHAR* driverName);
  CDevice* AddDevice(CChannel& channel, const WCHAR* name);
  CTag* AddTag(CDevice& device, const WCHAR* name, const WCHAR* address, DATATYPE type);
  // Channel "Channel1" (simulator) with device "Device1" and two tags, an alias and a
  // title and comments.
  void BuildSample();

  // Loads the binary or legacy file of the scratch folder into the emptied project; false
  // when the load threw.
  bool LoadFile(const std::string& name);
  // A path in the scratch folder, as the server holds paths.
  std::u16string Path(const std::string& name) const;
  std::string OsPath(const std::string& name) const;
  std::vector<std::uint8_t> ReadBytes(const std::string& name) const;
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  bool Exists(const std::string& name) const;
  // The texts of the events logged since the last call.
  std::vector<std::u16string> TakeEvents();

  // The project's own schema file in the source tree.
  static std::u16string SchemaFolder();

  model::host::test::ProgramFolder folder;
  CDriverTable drivers;
  model::host::test::TestApplication application;
  model::host::test::RecordingEventLog events;
  model::test::TestSettings settings;
  model::test::TestTagServices tagServices;
  AllRights records;
  composition::ScopedServerHooks hooks{
      {.runtime = {&application, &events, &settings}, .records = &records, .tags = &tagServices}};
  std::filesystem::path scratch;
  CProject project;
  model::host::ScopedChannelDirectory channelDirectory{&project.GetChannelTable()};
};

// The text of a message formatted with its arguments (texts as const WCHAR*).
template <typename... Args>
std::u16string MessageOf(UINT id, Args... args) {
  CString text;
  text.Format(model::host::ServerText(id), args...);
  return std::u16string(static_cast<const WCHAR*>(text));
}

}  // namespace nx::project::files::test
