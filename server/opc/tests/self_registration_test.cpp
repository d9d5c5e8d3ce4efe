/*
 * Registers and unregisters an OPC server class against a registry file of the test's own and
 * checks what ends up under HKEY_CLASSES_ROOT. The fixture selects that file before a test touches
 * a key and deletes it afterwards. Walk copies the whole tree into a Snapshot, which a test either
 * queries for single values through Text or compares as a whole with an earlier one. The last test
 * needs no registry and checks how a program's file name is cut out of a command line.
 */
#include "server/opc/self_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/registry/registry.h"
#include "server/opc/runtime_opc_services.h"
#include "server/opc/tests/fake_tag_database.h"
#include "server/opc/tests/test_registry_file.h"

namespace nx::opc {
namespace {

constexpr CLSID kServer{0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
// This has to stay the text form of kServer, since the expected key paths and AppID values are
// built from it.
constexpr const char16_t* kClsidText = u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

// Every key (by path) with its values (name -> type and bytes) under HKEY_CLASSES_ROOT.
using Snapshot = std::map<std::u16string, std::map<std::u16string, std::pair<DWORD, std::string>>>;

// Fills out depth first, with the root under the empty path and children joined by backslashes.
// Looking up out[path] creates the entry even for a key without values, so count() can test for
// the bare existence of a key.
void Walk(HKEY key, const std::u16string& path, Snapshot& out) {
  auto& values = out[path];
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    // nameLength and size are capacities going in and actual lengths coming out, so they are set
    // again for each value. Data has to fit in 1024 bytes, because any error ends the loop just as
    // the end of the list does.
    DWORD nameLength = 256, type = 0, size = 1024;
    BYTE data[1024];
    if (RegEnumValue(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    values[std::u16string(name, nameLength)] = {type, std::string(reinterpret_cast<char*>(data), size)};
  }
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD nameLength = 256;
    if (RegEnumKeyEx(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    const std::u16string childName(name, nameLength);
    if (RegOpenKeyEx(key, childName.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    Walk(child, path.empty() ? childName : path + u"\\" + childName, out);
    RegCloseKey(child);
  }
}

Snapshot Take() {
  Snapshot snapshot;
  Walk(HKEY_CLASSES_ROOT, u"", snapshot);
  return snapshot;
}

// A missing key or value yields a marker text, so a failed comparison shows which of the two was
// absent. The stored bytes include the terminating null, which is cut off: "AB" takes 6 bytes, and
// 6 / 2 - 1 = 2 characters. The value must therefore be a string stored with its terminator.
std::u16string Text(const Snapshot& s, const std::u16string& key, const std::u16string& name) {
  const auto k = s.find(key);
  if (k == s.end()) return u"<no key>";
  const auto v = k->second.find(name);
  if (v == k->second.end()) return u"<no value>";
  const std::string& bytes = v->second.second;
  return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2 - 1);
}

class SelfRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = testing::UseTestRegistryFile("opc_selfreg_");
    app.strings[kRunAsString] = u"Interactive User";
    record.description = u"Nexhost OPC Server";
    record.progId = u"Nexhost.OPC";
    record.commandLine = u"C:\\Dir\\prog.exe -opcrun";
    record.vendorName = u"Nexhost";
  }
  void TearDown() override { std::filesystem::remove(file_); }

  std::filesystem::path file_;
  testing::FakeTagDatabase tags;
  testing::FakeApplication app;
  // Built from tags and app, so it is declared after both and destroyed before them.
  CRuntimeOpcServices services{tags, app, false};
  COpcDaSettings settings{kServer};
  OpcRegistrationRecord record;
};

TEST_F(SelfRegistrationTest, FirstRegistrationWritesEntriesAndDcomDefaults) {
  ASSERT_TRUE(SelfRegister(kServer, record, services, settings));
  const Snapshot s = Take();
  const std::u16string classKey = std::u16string(u"CLSID\\") + kClsidText;
  EXPECT_EQ(Text(s, classKey, u""), u"Nexhost OPC Server");
  EXPECT_EQ(Text(s, classKey, u"AppID"), kClsidText);
  EXPECT_EQ(Text(s, classKey + u"\\ProgID", u""), u"Nexhost.OPC");
  EXPECT_EQ(Text(s, classKey + u"\\LocalServer32", u""), u"C:\\Dir\\prog.exe -opcrun");
  EXPECT_EQ(Text(s, u"Nexhost.OPC", u""), u"Nexhost OPC Server");
  EXPECT_EQ(Text(s, u"Nexhost.OPC\\CLSID", u""), kClsidText);
  EXPECT_EQ(s.count(u"Nexhost.OPC\\OPC"), 1u);
  EXPECT_EQ(Text(s, u"Nexhost.OPC\\OPC\\Vendor", u""), u"Nexhost");
  EXPECT_EQ(Text(s, std::u16string(u"AppID\\") + kClsidText, u"RunAs"), u"Interactive User");
  EXPECT_EQ(Text(s, u"AppID\\prog.exe", u"AppID"), kClsidText);
  EXPECT_EQ(s.count(classKey + u"\\Implemented Categories\\{63D5F432-CFE4-11D1-B2C8-0060083BA1FB}"), 1u);
  // The first registration also changes the settings object passed in: it turns off
  // useDcomSecurity, which starts out true.
  EXPECT_FALSE(settings.useDcomSecurity);

  // Both inputs are set to something a repeated first-time setup would visibly undo: the flag
  // would drop to false again and RunAs would become "Changed".
  settings.useDcomSecurity = true;
  app.strings[kRunAsString] = u"Changed";
  ASSERT_TRUE(SelfRegister(kServer, record, services, settings));
  EXPECT_TRUE(settings.useDcomSecurity);  // the user's DCOM configuration is left alone
  EXPECT_EQ(Text(Take(), std::u16string(u"AppID\\") + kClsidText, u"RunAs"), u"Interactive User");
}

TEST_F(SelfRegistrationTest, UnregistrationLeavesTheStoreAsItWasBesideTheDocumentedKeys) {
  const Snapshot before = Take();
  ASSERT_TRUE(SelfRegister(kServer, record, services, settings));
  ASSERT_TRUE(SelfUnregister(kServer, record));
  Snapshot after = Take();
  // The program file's AppID and the category descriptions stay by design.
  std::erase_if(after, [&](const auto& entry) {
    const std::u16string& key = entry.first;
    // Only keys that were absent before registration are forgiven. A listed key that already
    // existed stays in the comparison, so a change to it would still fail the test.
    return before.count(key) == 0 && (key == u"AppID" || key == u"AppID\\prog.exe" ||
                                      key.starts_with(u"Component Categories") || key == u"CLSID");
  });
  EXPECT_EQ(after, before);
}

TEST_F(SelfRegistrationTest, UnregisteringAnUnknownServerFailsAtTheFirstStep) {
  HKEY key = nullptr;
  // Only the bare class key exists, without the ProgID, AppID and other entries a registration
  // writes. Unregistering must fail and leave even this key in place, which the two equal
  // snapshots prove.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, (std::u16string(u"CLSID\\") + kClsidText).c_str(), 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  const Snapshot before = Take();
  EXPECT_FALSE(SelfUnregister(kServer, record));
  EXPECT_EQ(Take(), before);
}

// The name ends at ".exe" or, where there is none, before the arguments. In the third command line
// the first ".exe" belongs to the directory "a.exe.bak", so stopping there would give "a.exe"
// instead of "prog.exe".
TEST(ProgramFileName, FromCommandLines) {
  EXPECT_EQ(ProgramFileName(u"C:\\Dir\\prog.exe -opcrun"), u"prog.exe");
  EXPECT_EQ(ProgramFileName(u"/opt/nexhost/nexhost -opcrun"), u"nexhost");
  EXPECT_EQ(ProgramFileName(u"C:\\Dir\\a.exe.bak\\prog.exe -opcrun"), u"prog.exe");
}

}  // namespace
}  // namespace nx::opc
