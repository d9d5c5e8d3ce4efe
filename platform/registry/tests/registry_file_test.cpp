/*
 * Gives text straight to ReadRegistryText and looks at the hives that come out, without a store or
 * a file on disk. One test reads loosely written but valid text, the other lines that must be
 * dropped. Ids for new keys start at kFirstKeyId, since the hive roots hold the lower ones.
 */
#include "platform/registry/registry_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/registry/value_bytes.h"

namespace nx::registry {
namespace {

// Once a name is missing, the result stays null through the rest of the path; an empty path gives
// the hive's root.
const RegKey* KeyAt(const Hives& hives, Hive hive, std::u16string_view path) {
  const RegKey* key = &hives.Root(hive);
  for (const std::u16string& name : SplitKeyPath(path)) {
    key = key ? key->FindSubkey(name) : nullptr;
  }
  return key;
}

TEST(RegistryFileTest, ReadsHandWrittenText) {
  std::uint64_t nextId = kFirstKeyId;
  // The text opens with a UTF-8 byte order mark, mixes \r\n with \n and has blanks after a value.
  const Hives hives = ReadRegistryText(
      "\xEF\xBB\xBF; seeded by hand\r\n"
      "[hkey_local_machine\\Software\\Acme]\r\n"
      "\"Interleave\"=dword:0000000A\r\n"
      "\"Name\"=\"tab\\x09and \\\\ slash\"   \r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ACME\\Drivers]\n"
      "\"Blob\"=hex(3):00,FF\n",
      nextId);
  const RegKey* acme = KeyAt(hives, Hive::LocalMachine, u"Software\\Acme");
  ASSERT_NE(acme, nullptr);
  // The later header spells the key ACME, yet the first spelling stays.
  EXPECT_EQ(acme->name, u"Acme");
  ASSERT_NE(acme->FindValue(u"interleave"), nullptr);
  EXPECT_EQ(acme->FindValue(u"interleave")->data, DwordBytes(10));
  ASSERT_NE(acme->FindValue(u"Name"), nullptr);
  EXPECT_EQ(acme->FindValue(u"Name")->data, TextBytes(u"tab\tand \\ slash"));
  const RegKey* drivers = KeyAt(hives, Hive::LocalMachine, u"Software\\Acme\\Drivers");
  ASSERT_NE(drivers, nullptr);
  EXPECT_EQ(drivers->FindValue(u"Blob")->data, (std::vector<BYTE>{0x00, 0xFF}));
  // Both headers led to one Software key, although they spell it differently.
  EXPECT_EQ(hives.Root(Hive::LocalMachine).subkeys.size(), 1u);
}

TEST(RegistryFileTest, SkipsLinesThatDoNotParse) {
  const char* const badLines[] = {
      "\"a\"=dword:",        "\"a\"=dword:123456789",  "\"a\"=hex(3):0g", "\"a\"=hex(3):01,",
      "\"a\"=hex(3:01",      "\"unterminated=dword:1", "\"a\"=\"x\"junk", "\"a\"=\"\\x4",
      "\"\"=dword:00000001", "a=dword:00000001",       "\"a\" = dword:1", "@",
  };
  for (const char* line : badLines) {
    std::uint64_t nextId = kFirstKeyId;
    const Hives hives = ReadRegistryText(std::string("[HKEY_CURRENT_USER\\K]\n") + line + "\n", nextId);
    const RegKey* key = KeyAt(hives, Hive::CurrentUser, u"K");
    // The bad line costs only itself; the key of the header before it is there.
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->values.empty()) << line;
  }
  std::uint64_t nextId = kFirstKeyId;
  // Values under a header that names no known hive have no key to go to and must not land in one
  // of the roots.
  const Hives hives = ReadRegistryText("[HKEY_NOWHERE\\K]\n\"a\"=dword:00000001\n\"b\"=dword:1\n[K]\n", nextId);
  for (const RegKey& root : hives.roots) {
    EXPECT_TRUE(root.subkeys.empty());
    EXPECT_TRUE(root.values.empty());
  }
}

}  // namespace
}  // namespace nx::registry
