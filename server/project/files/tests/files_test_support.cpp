/*
 * Sets up what the project file tests share: a folder with driver modules, a project connected to
 * the application tables, and a scratch folder for files. The Add helpers build a project from the
 * top down, each needing the object made by the one before, and BuildSample uses them to make a
 * small known project. The file helpers take plain names and resolve them in the scratch folder.
 */
#include "server/project/files/tests/files_test_support.h"

#include <fstream>
#include <iterator>

#include "platform/paths/paths.h"
#include "server/computed/alias.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/persistence/buffered_file.h"
#include "server/model/tags/tag_table.h"
#include "server/project/files/file_texts.h"

namespace nx::project::files::test {

FilesTest::FilesTest() {
  folder.AddDriver(NX_SIM_BASIC_MODULE);
  folder.AddDriver(NX_MEMTAGS_MODULE);
  folder.AddDriver(NX_MODBUS_TCP_MODULE);
  folder.AddDriver(NX_MODBUS_PLUS_MODULE);
  folder.AddDriver(NX_MEMOBUS_PLUS_MODULE);
  folder.AddDriver(NX_BACNET_MODULE);
  // The modules have to be in the folder before this call, which looks for drivers there.
  EXPECT_TRUE(drivers.EnumerateDrivers(folder.Drivers().c_str()));
  application.driverTable = &drivers;
  application.channelTable = &project.GetChannelTable();
  scratch = std::filesystem::path(paths::ToOs(folder.Root())) / "projects";
  std::filesystem::create_directories(scratch);
}

FilesTest::~FilesTest() {
  // This runs before the members are destroyed, so the drivers still exist while the project stops
  // and lets go of its channels.
  project.Stop();
  project.Reset();
}

CChannel* FilesTest::AddChannel(const WCHAR* name, const WCHAR* driverName) {
  CDriver* driver = drivers.FindDriver(driverName);
  // ASSERT_NE cannot be used in a function that returns a value, so a missing driver only marks
  // the test as failed here.
  EXPECT_NE(driver, nullptr) << "driver not found";
  auto* channel = new CChannel();
  channel->SetName(name);
  project.GetChannelTable().Add(channel);
  channel->SetDriver(driver);
  return channel;
}

CDevice* FilesTest::AddDevice(CChannel& channel, const WCHAR* name) {
  // The channel must already have its driver, since the device takes its first model from it.
  // Every device gets the ID 1, so a second one on the same channel would share it.
  CDriver* driver = channel.GetDriver();
  auto* device = new CDevice(driver);
  device->SetName(name);
  device->SetModel(driver->GetModel(0)->GetName());
  device->SetId(1);
  channel.GetDeviceTable()->Add(device);
  return device;
}

CTag* FilesTest::AddTag(CDevice& device, const WCHAR* name, const WCHAR* address, DATATYPE type) {
  auto* tag = new CTag(true);
  // Returns null when the table does not accept the tag; otherwise the tag is looked up by name,
  // so the caller gets the one the table holds.
  tag->SetName(name);
  tag->SetAddress(address);
  tag->SetRawDataType(type);
  // The driver checks the address, as for a tag the user adds.
  return device.GetTagTable()->AddTag(tag, false) == 1 ? static_cast<CTag*>(device.GetTagTable()->Find(name)) : nullptr;
}

void FilesTest::BuildSample() {
  project.SetTitleText(u"Sample");
  project.SetCommentsText(u"Two tags on the simulator");
  CChannel* channel = AddChannel(u"Channel1", kSimulator);
  CDevice* device = AddDevice(*channel, u"Device1");
  AddTag(*device, u"Counter", u"R0001", DATATYPE_WORD);
  AddTag(*device, u"Ramp", u"RAMP (120, 0, 100, 1)", DATATYPE_FLOAT);
  project.GetAliasTable().Add(new CAlias(u"Plant", u"Channel1.Device1"));
  // Throws away the events logged while building, so that a test sees only those of its own steps.
  events.Take();
}

bool FilesTest::LoadFile(const std::string& name) {
  // Without the reset, contents from before a failed load could pass for loaded ones.
  project.Reset();
  CBufferedFile file(Path(name).c_str(), CFile::modeRead);
  try {
    project.Load(file);
    return true;
  } catch (...) {
    return false;
  }
}

std::u16string FilesTest::Path(const std::string& name) const { return paths::FromOs((scratch / name).string()); }

std::string FilesTest::OsPath(const std::string& name) const { return (scratch / name).string(); }

std::vector<std::uint8_t> FilesTest::ReadBytes(const std::string& name) const {
  std::ifstream in(scratch / name, std::ios::binary);
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FilesTest::WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream out(scratch / name, std::ios::binary | std::ios::trunc);
  // The stream closes when the function returns, so callers can open the file at once.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FilesTest::Exists(const std::string& name) const { return std::filesystem::exists(scratch / name); }

std::vector<std::u16string> FilesTest::TakeEvents() {
  std::vector<std::u16string> texts;
  for (const auto& event : events.Take()) texts.push_back(event.text);
  return texts;
}

std::u16string FilesTest::SchemaFolder() { return paths::FromOs(NX_SCHEMA_DIR "/"); }

}  // namespace nx::project::files::test
