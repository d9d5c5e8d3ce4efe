// What the device table, channel, device and phone book persistence tests share: a channel
// on the stand-in driver, recorders for the services the tables call, and builders for the
// bytes of binary records and legacy archives, written field by field as a file of that
// format would hold them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/xml/xml_file.h"
#include "server/model/devices/device_table.h"
#include "server/model/devices/device_table_ui.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/tag_services.h"
#include "tests/support/temp_folder.h"

namespace nx::model::records_test {

// Records the internal aliases asked for; answers everything else neutrally.
class AliasRecorder final : public TagServices {
 public:
  bool ResolveItem(const WCHAR*, DWORD, CItem*) override { return false; }
  bool ActivateItem(CItem*, bool) override { return false; }
  bool ReleaseItem(CItem*) override { return false; }
  CTag* FindTag(const WCHAR*) override { return nullptr; }
  void CreateInternalAliases(CTableObj* object) override { aliased.push_back(object); }
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD) override {}

  std::vector<CTableObj*> aliased;
};

// The device wizard and property sheet, answering as the test says.
class ScriptedDeviceUi final : public DeviceTableUi {
 public:
  // Finishing makes a device named `wizardName` and puts it in the table, as the wizard does.
  int RunNewDeviceWizard(CDeviceTable* table, CWnd* parent, CDevice*& device) override;
  int RunDevicePropertySheet(CDeviceTable* table, CDevice* device, bool newDevice, CWnd* parent) override;

  int wizardAnswer = 0;
  const WCHAR* wizardName = u"Device";
  _tagAUTODBSTARTUP wizardStartup = AUTODB_STARTUP_NEVER;
  int sheetAnswer = 1;
  std::vector<bool> sheetsShown;  // the new-device flag of each sheet run
};

// A channel of the fixture driver, with the services the tables call installed.
struct ChannelOnDriver {
  explicit ChannelOnDriver(DriverSpec spec);

  TestServer server;
  AliasRecorder aliases;
  ScriptedDeviceUi ui;
  composition::ScopedServerHooks installed{WithTables(server.Hooks())};
  FixtureDriver driver;
  CChannel channel;

  CDeviceTable& Devices() { return *channel.GetDeviceTable(); }
  composition::ServerHooks WithTables(composition::ServerHooks hooks) {
    hooks.tags = &aliases;
    hooks.deviceTableUi = &ui;
    return hooks;
  }
  // A new device of the driver, named.
  CDevice* NewDevice(const WCHAR* name);
};

// Little-endian fields, project strings (a 32-bit count, then UTF-16) and the record head of
// binary project files.
class RecordBytes {
 public:
  RecordBytes& U8(std::uint8_t value);
  RecordBytes& U16(std::uint16_t value);
  RecordBytes& U32(std::uint32_t value);
  RecordBytes& I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
  RecordBytes& Text(const std::u16string& text);
  RecordBytes& Zeros(std::size_t count);
  // Reserved word, record type, version, selected byte, name.
  RecordBytes& Head(short type, std::uint16_t version, const std::u16string& name);
  // An empty table: reserved word, table version, count 0, selected -1.
  RecordBytes& EmptyTable();
  RecordBytes& Append(const std::vector<std::uint8_t>& bytes);
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// Class-library archive fields of legacy ".kdp" files.
class ArchiveBytes {
 public:
  ArchiveBytes& U32(std::uint32_t value);
  // An 8-bit archive string.
  ArchiveBytes& Text(const std::u16string& text);
  // A list head: the version word (top bit set) and the count.
  ArchiveBytes& ListHead(std::uint32_t version, std::uint32_t count);
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// An XML document in a file of its own.
class TempXml {
 public:
  // Writes a document whose root element (named `rootName`, with the prefix when one is
  // given) `save` fills.
  bool Write(const WCHAR* rootName, const std::function<bool(CXmlFile&, void* root)>& save,
             const WCHAR* prefix = nullptr);
  // Opens the document for reading (with the namespaces already registered on `xml`) and
  // returns its root element.
  void* OpenRoot(CXmlFile& xml);
  std::string Text() const { return m_folder.ReadAll(kFileName); }

 private:
  static constexpr const char* kFileName = "project.xml";
  TempFolder m_folder;
  std::u16string m_rootName;
  std::u16string m_prefix;
};

// The bytes of a record saved to a memory file.
std::vector<std::uint8_t> SavedBytes(CTableObj& record, bool settingsOnly);
std::vector<std::uint8_t> SavedBytes(CTable& table);

}  // namespace nx::model::records_test
