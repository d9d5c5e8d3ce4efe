#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "platform/com/task_memory.h"
#include "platform/text/utf.h"
#include "server/computed/alias.h"
#include "server/model/driver_host/driver_table.h"
#include "server/project/external/external_config_interface.h"
#include "server/project/external/tests/external_test_support.h"

namespace nx::project::external::test {
namespace {

class ExternalConfigTest : public ExternalTest {
 protected:
  ExternalConfigTest() { BuildProject(); }

  // Takes ownership: the text is copied and then freed, so the pointer passed in must not be used
  // afterwards. Null gives an empty string and needs no branch for the release, because
  // CoTaskMemFree accepts null.
  std::u16string Take(LPWSTR text) {
    std::u16string copy = text != nullptr ? text : u"";
    CoTaskMemFree(text);
    return copy;
  }
  // The strings and the array that holds them are separate allocations, so the names go first,
  // while the array can still be read, and the array last.
  std::vector<std::u16string> Take(DWORD count, LPWSTR* names) {
    std::vector<std::u16string> list;
    for (DWORD i = 0; i < count; ++i) list.push_back(Take(names[i]));
    CoTaskMemFree(names);
    return list;
  }
  // Replaces the first name element whose text is exactly `from`. A fragment begins with its own
  // element's name, so renaming a channel leaves the devices inside it alone. `from` must occur:
  // otherwise find gives npos and replace throws std::out_of_range.
  static std::u16string Renamed(std::u16string fragment, const std::u16string& from, const std::u16string& to) {
    const std::u16string name = u"<nexhost:Name>" + from + u"</nexhost:Name>";
    fragment.replace(fragment.find(name), name.size(), u"<nexhost:Name>" + to + u"</nexhost:Name>");
    return fragment;
  }
};

TEST_F(ExternalConfigTest, AnswersOnlyItsOwnInterfaces) {
  void* object = nullptr;
  EXPECT_EQ(configuration->QueryInterface(IID_IExternalConfiguration, &object), S_OK);
  EXPECT_EQ(object, configuration);
  // The fixture holds one reference and the query added a second, so releasing the second must
  // leave 1 for the fixture's destructor.
  EXPECT_EQ(configuration->Release(), 1u);
  EXPECT_EQ(configuration->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  const IID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(configuration->QueryInterface(other, &object), E_NOINTERFACE);
  // `object` still held the pointer from the first query, so null here proves that a failed query
  // clears its output.
  EXPECT_EQ(object, nullptr);
}

TEST_F(ExternalConfigTest, MissingRequiredPointersAreRefused) {
  DWORD count = 0;
  LPWSTR* names = nullptr;
  ExternalDriverRecord* records = nullptr;
  // The null name pointer causes this refusal, not the null first argument: other tests pass null
  // first and succeed.
  EXPECT_EQ(configuration->EditChannel(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(configuration->DeleteChannel(nullptr), E_POINTER);
  EXPECT_EQ(configuration->RenameChannel(u"Channel1", nullptr), E_POINTER);
  EXPECT_EQ(configuration->DeleteDevice(u"Channel1", nullptr), E_POINTER);
  EXPECT_EQ(configuration->GetDrivers(nullptr, &records), E_POINTER);
  EXPECT_EQ(configuration->GetChannelNames(&count, nullptr), E_POINTER);
  EXPECT_EQ(configuration->GetDeviceNames(nullptr, &count, &names), E_POINTER);
  EXPECT_EQ(configuration->AddChannelXml(nullptr), E_POINTER);
  EXPECT_EQ(configuration->AddDeviceXml(u"Channel1", nullptr), E_POINTER);
  // Starts as a non-null dummy, so that the check below shows the output being cleared even when
  // the call is refused for another argument. It is never read through or freed.
  LPWSTR address = reinterpret_cast<LPWSTR>(1);
  EXPECT_EQ(configuration->BrowseAddressHints(nullptr, nullptr, u"Device1", &address), E_POINTER);
  EXPECT_EQ(address, nullptr);
}

TEST_F(ExternalConfigTest, NamesOfChannelsAndDevices) {
  DWORD count = 0;
  LPWSTR* names = nullptr;
  ASSERT_EQ(configuration->GetChannelNames(&count, &names), S_OK);
  EXPECT_EQ(Take(count, names), (std::vector<std::u16string>{u"Channel1", u"Channel2"}));
  // Written in lower case on purpose: the channel is still found, so the lookup ignores case.
  ASSERT_EQ(configuration->GetDeviceNames(u"channel2", &count, &names), S_OK);
  EXPECT_EQ(Take(count, names), (std::vector<std::u16string>{u"Device2"}));
  EXPECT_EQ(configuration->GetDeviceNames(u"Nowhere", &count, &names), E_INVALIDARG);
  // The editor is used directly here, so the deletion is sent to the user-interface thread.
  // Afterwards Channel2 exists without devices, which is answered with S_FALSE and a count of 0,
  // while an unknown channel gives E_INVALIDARG.
  ui.Run([&] { editor.DeleteObject(project.FindObject(u"Channel2.Device2", kRecordDevice), true); });
  EXPECT_EQ(configuration->GetDeviceNames(u"Channel2", &count, &names), S_FALSE);
  EXPECT_EQ(count, 0u);
}

TEST_F(ExternalConfigTest, EditingAChannelReturnsTheNameTheSheetGaveIt) {
  // The name goes in and comes back through the same pointer, so it has to be task memory. The
  // size of the literal includes its terminator: 9 characters of 2 bytes, 18 bytes in all. Take
  // then frees whatever string the call left there.
  LPWSTR name = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(u"Channel1")));
  std::memcpy(name, u"Channel1", sizeof(u"Channel1"));
  ASSERT_EQ(configuration->EditChannel(nullptr, &name), S_OK);
  EXPECT_EQ(Take(name), u"Channel1Edited");
  EXPECT_NE(project.FindObject(u"Channel1Edited", kRecordChannel), nullptr);
  EXPECT_EQ(host.clientDialogs, 0);
}

TEST_F(ExternalConfigTest, EditingADeviceTakesItsAliasesAlong) {
  // An alias names its target by path, so renaming the device must also rewrite the stored
  // "Channel1.Device1" to "Channel1.Device1Edited".
  project.GetAliasTable().Add(new CAlias(u"Plant", u"Channel1.Device1"));
  auto* name = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(u"Device1")));
  std::memcpy(name, u"Device1", sizeof(u"Device1"));
  ASSERT_EQ(configuration->EditDevice(nullptr, u"Channel1", &name), S_OK);
  EXPECT_EQ(Take(name), u"Device1Edited");
  EXPECT_EQ(static_cast<CAlias*>(project.GetAliasTable().Find(u"Plant"))->GetMappedTo(),
            CString(u"Channel1.Device1Edited"));
}

TEST_F(ExternalConfigTest, DeletingRenamingAndRebuildingByName) {
  EXPECT_EQ(configuration->DeleteChannel(u"Nowhere"), E_FAIL);
  // A dot separates the levels of a path such as Channel1.Press.Counter, and a name containing one
  // is refused. The device keeps its old name, which the next request relies on.
  EXPECT_EQ(configuration->RenameDevice(u"Channel1", u"Device1", u"Bad.Name"), E_FAIL);
  EXPECT_EQ(configuration->RenameDevice(u"Channel1", u"Device1", u"Press"), S_OK);
  EXPECT_NE(project.FindObject(u"Channel1.Press", kRecordDevice), nullptr);
  EXPECT_EQ(configuration->RebuildDevice(u"Channel1", u"Press"), S_OK);
  EXPECT_NE(project.FindObject(u"Channel1.Press.Counter", kRecordTag), nullptr);
  // Null names count here as an object that can't be found, E_FAIL, and not as a missing pointer,
  // E_POINTER.
  EXPECT_EQ(configuration->RebuildDevice(nullptr, nullptr), E_FAIL);
  EXPECT_EQ(configuration->RebuildAllDevices(), S_OK);
  EXPECT_EQ(configuration->RenameChannel(u"Channel2", u"Line"), S_OK);
  // The steps build on each other: Device2 is now reached through the channel's new name, and Line
  // is deleted last.
  EXPECT_EQ(configuration->DeleteDevice(u"Line", u"Device2"), S_OK);
  EXPECT_EQ(configuration->DeleteChannel(u"Line"), S_OK);
  EXPECT_EQ(project.FindObject(u"Line", kRecordChannel), nullptr);
}

// A channel or device whose tags client items still use is not deleted: the request fails, as
// the main window's delete is refused, and the objects stay; once the item is released they go.
TEST_F(ExternalConfigTest, ObjectsInUseByClientItemsAreNotDeleted) {
  // The callbacks do nothing, because the test needs the item only as a user of the tag.
  class Item final : public CItem {
   public:
    void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override {}
    void OnInvalidate(WORD, const FILETIME*) override {}
    void OnWriteComplete(int, DWORD) override {}
  } item;
  project.Start();
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = -1;
  int complex = 0;
  ASSERT_TRUE(project.ResolveItem(u"Channel1.Device1.Counter", type, writable, 0, complex, &item));
  EXPECT_EQ(configuration->DeleteDevice(u"Channel1", u"Device1"), E_FAIL);
  // The item uses a tag two levels below the channel, and that is enough to keep the channel too.
  EXPECT_EQ(configuration->DeleteChannel(u"Channel1"), E_FAIL);
  EXPECT_NE(project.FindObject(u"Channel1.Device1.Counter", kRecordTag), nullptr);
  ASSERT_TRUE(project.ReleaseItem(&item));
  EXPECT_EQ(configuration->DeleteDevice(u"Channel1", u"Device1"), S_OK);
  EXPECT_EQ(configuration->DeleteChannel(u"Channel1"), S_OK);
  EXPECT_EQ(project.FindObject(u"Channel1", kRecordChannel), nullptr);
}

TEST_F(ExternalConfigTest, AddingThroughTheWizardsReturnsTheNewName) {
  LPWSTR name = nullptr;
  ASSERT_EQ(configuration->AddChannel(nullptr, files::test::kSimulator, &name), S_OK);
  // Take frees the string but leaves `name` pointing at it. The cancelled device wizard below must
  // therefore set it to null itself for the check after it to pass.
  EXPECT_EQ(Take(name), u"NewChannel");
  EXPECT_EQ(configuration->AddDevice(nullptr, u"Channel1", &name), E_FAIL);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(configuration->ShowSettings(nullptr), S_OK);
  EXPECT_EQ(host.settingsShown, 1);
}

TEST_F(ExternalConfigTest, TwoCallersAtOnceGetTheirOwnAnswers) {
  AddChannel(u"Other", files::test::kMemoryTags);
  // Feeds each answer into the next request, so the names grow: Channel1, Channel1Edited,
  // Channel1EditedEdited and so on. An answer that reached the wrong caller would show up as a
  // name with the other channel's beginning.
  auto edit = [this](const std::u16string& channel, std::vector<std::u16string>& answers) {
    for (int i = 0; i < 20; ++i) {
      const std::u16string asked = i == 0 ? channel : answers.back();
      auto* name = static_cast<LPWSTR>(CoTaskMemAlloc((asked.size() + 1) * sizeof(WCHAR)));
      std::memcpy(name, asked.c_str(), (asked.size() + 1) * sizeof(WCHAR));
      // Gives up quietly on the worker thread; the list then stays shorter than 20 and the size
      // checks after the joins report it.
      if (configuration->EditChannel(nullptr, &name) != S_OK) return;
      answers.push_back(Take(name));
    }
  };
  std::vector<std::u16string> first;
  std::vector<std::u16string> second;
  std::thread one([&] { edit(u"Channel1", first); });
  std::thread two([&] { edit(u"Other", second); });
  one.join();
  two.join();
  ASSERT_EQ(first.size(), 20u);
  ASSERT_EQ(second.size(), 20u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(first[i].rfind(u"Channel1", 0), 0u);
    EXPECT_EQ(second[i].rfind(u"Other", 0), 0u);
  }
}

TEST_F(ExternalConfigTest, ACallOnTheUserInterfaceThreadRunsAtOnce) {
  // Starts as a failure code, so a call that never ran can't pass. The call is made on the very
  // thread that edits are sent to, which must not end up waiting for itself.
  HRESULT result = E_UNEXPECTED;
  ui.Run([&] { result = configuration->RenameChannel(u"Channel2", u"Line"); });
  EXPECT_EQ(result, S_OK);
  EXPECT_NE(project.FindObject(u"Line", kRecordChannel), nullptr);
}

TEST_F(ExternalConfigTest, XmlChannelsAndDevicesAreAddedOnceByName) {
  const std::u16string channel = Fragment(u"Channel", u"Channel2");
  const auto before = ReadBytes("fragments.xml");
  EXPECT_EQ(configuration->AddChannelXml(channel.c_str()), E_INVALIDARG);
  // Called only for its side effect of saving the project to fragments.xml again. Equal bytes
  // before and after show that the refused channel changed nothing in the saved project.
  Fragment(u"Channel", u"Channel2");
  EXPECT_EQ(ReadBytes("fragments.xml"), before);

  // Only the channel gets a new name; its Device2 may keep its own, since device names need to
  // differ only within a channel.
  EXPECT_EQ(configuration->AddChannelXml(Renamed(channel, u"Channel2", u"Channel3").c_str()), S_OK);
  EXPECT_NE(project.FindObject(u"Channel3.Device2", kRecordDevice), nullptr);

  const std::u16string device = Renamed(Fragment(u"Device", u"Device1"), u"Device1", u"Device9");
  EXPECT_EQ(configuration->AddDeviceXml(u"Nowhere", device.c_str()), E_INVALIDARG);
  EXPECT_EQ(configuration->AddDeviceXml(u"Channel1", device.c_str()), S_OK);
  EXPECT_NE(project.FindObject(u"Channel1.Device9.Counter", kRecordTag), nullptr);

  // Among the refused texts are a tag that breaks off, a foreign root element and a device
  // element, bound to another namespace, where a channel is expected.
  for (const WCHAR* refused : {u"", u"<nexhost:Channel", u"<other/>", u"<nexhost:Device xmlns:nexhost=\"x\"/>"})
    EXPECT_EQ(configuration->AddChannelXml(refused), E_INVALIDARG) << text::Utf16ToUtf8(refused);
}

TEST_F(ExternalConfigTest, XmlFromAClientResolvesNoExternalEntity) {
  WriteBytes("secret.txt", {'L', 'E', 'A', 'K', 'E', 'D'});
  const std::string secret = "file://" + OsPath("secret.txt");
  std::u16string channel = Renamed(Fragment(u"Channel", u"Channel2"), u"Channel2", u"Copy&secret;");
  // The document type must stand before the root element, hence position 0. It defines the entity
  // used in the channel's name as the contents of a local file; if that file were read, a channel
  // called CopyLEAKED would appear.
  channel.insert(0, u"<!DOCTYPE nexhost:Channel [<!ENTITY secret SYSTEM \"" +
                        std::u16string(secret.begin(), secret.end()) + u"\">]>");
  // The result is left unchecked on purpose: refusing the channel and adding it without the file's
  // text are both acceptable, so only the names are examined.
  configuration->AddChannelXml(channel.c_str());
  DWORD count = 0;
  LPWSTR* names = nullptr;
  ASSERT_EQ(configuration->GetChannelNames(&count, &names), S_OK);
  for (const auto& name : Take(count, names))
    EXPECT_EQ(name.find(u"LEAKED"), std::u16string::npos) << text::Utf16ToUtf8(name);
}

TEST_F(ExternalConfigTest, SavingACopyAppendsTheExtensionAndLeavesTheProjectAlone) {
  // The path and the modified flag are set first, because a save that made the copy the current
  // project would show by changing them.
  project.SetPath(u"/somewhere/plant.opf");
  project.SetFlags(project.GetFlags() | CProject::kFlagModified);
  const std::u16string plain = Path("copy");
  const std::u16string upper = Path("other.XML");
  EXPECT_EQ(configuration->SaveXmlCopy(plain.c_str()), S_OK);
  EXPECT_EQ(configuration->SaveXmlCopy(upper.c_str()), S_OK);
  // "copy" gets ".xml" appended, while "other.XML" is kept as it is, so the extension is compared
  // without regard to case.
  EXPECT_EQ(host.savedPaths, (std::vector<std::u16string>{plain + u".xml", upper}));
  EXPECT_TRUE(Exists("copy.xml"));
  EXPECT_TRUE(Exists("other.XML"));
  EXPECT_EQ(project.GetPath(), CString(u"/somewhere/plant.opf"));
  EXPECT_TRUE(project.IsModified());
}

TEST_F(ExternalConfigTest, DriverRecordsInTheir64BitLayout) {
  model::host::test::ProgramFolder three;
  three.AddDriver(NX_SIM_BASIC_MODULE);
  three.AddDriver(NX_MEMTAGS_MODULE);
  three.AddDriver(NX_THIRD_DRIVER_MODULE);
  CDriverTable table;
  ASSERT_TRUE(table.EnumerateDrivers(three.Drivers().c_str()));
  ASSERT_EQ(table.GetCount(), 3);
  host.driverTable = &table;
  DWORD count = 0;
  ExternalDriverRecord* records = nullptr;
  ASSERT_EQ(configuration->GetDrivers(&count, &records), S_OK);
  ASSERT_EQ(count, 3u);
  for (DWORD i = 0; i < count; ++i) {
    const ExternalDriverRecord& record = records[i];
    const CDriver* driver = table.GetAt(static_cast<int>(i));
    EXPECT_EQ(std::u16string(record.name), std::u16string(driver->GetDriverName()));
    EXPECT_EQ(record.interfaceType, driver->GetDriverInfo().dwInterfaceType);
    EXPECT_EQ(record.windowsCeSupported, std::u16string(record.name) == files::test::kSimulator ? 1u : 0u);
    EXPECT_EQ(std::vector<BYTE>(record.reserved, record.reserved + 128), std::vector<BYTE>(128, 0));
    // The name is an allocation of its own and must be freed before the record array that holds
    // its pointer.
    CoTaskMemFree(record.name);
  }
  CoTaskMemFree(records);
  CDriverTable none;
  // `records` still holds the freed array's address here, so the null check proves that an empty
  // driver table clears the output as well as returning S_FALSE.
  host.driverTable = &none;
  EXPECT_EQ(configuration->GetDrivers(&count, &records), S_FALSE);
  EXPECT_EQ(records, nullptr);
}

}  // namespace
}  // namespace nx::project::external::test
