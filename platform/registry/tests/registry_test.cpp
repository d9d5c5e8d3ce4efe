/*
 * Runs the registry calls against a store file in the test's folder and checks their status codes,
 * the data they return and the text they leave in the file. Keys and values are mostly made
 * through the fixture's Create and Set and looked at again through a handle, or after Reload,
 * which shows what the file has kept. Names are often given in another case than when they were
 * made, since lookups must ignore it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/value_bytes.h"
#include "tests/support/registry_fixture.h"

namespace {

using nx::registry::DwordBytes;
using nx::registry::TextBytes;

TEST_F(RegistryTest, DeleteKeyRefusesMissingKeysKeysWithSubkeysAndHives) {
  // Creating a path also makes the keys on the way, so Software and Acme exist from here on.
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, u"Software\\Acme\\Drivers"));
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Acme"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Missing"), ERROR_FILE_NOT_FOUND);
  // An empty name means the handle's own key, here a hive, and a hive cannot be deleted.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u""), ERROR_ACCESS_DENIED);

  // The subkey has to go first; then Acme has none left and can be deleted as well.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"software\\acme\\drivers"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Acme"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Acme"), ERROR_FILE_NOT_FOUND);

  Reload();
  HKEY software = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &software), ERROR_SUCCESS);
  // The same variable is both the parent handle and the place for the result: the failed open sets
  // it to null.
  EXPECT_EQ(RegOpenKeyEx(software, u"Acme", 0, KEY_READ, &software), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(software, nullptr);
}

TEST_F(RegistryTest, HandleOfADeletedKeyStaysDeadEvenWhenTheKeyIsMadeAgain) {
  HKEY doomed = Create(HKEY_CURRENT_USER, u"Doomed");
  EXPECT_EQ(RegDeleteKey(doomed, u""), ERROR_SUCCESS);
  EXPECT_EQ(Query(doomed, u"x").status, ERROR_KEY_DELETED);
  // The new key has the same name but an id of its own. A handle is tied to the id, so the old one
  // does not come back to life.
  HKEY again = Create(HKEY_CURRENT_USER, u"Doomed");
  EXPECT_EQ(Set(doomed, u"x", REG_DWORD, DwordBytes(1)), ERROR_KEY_DELETED);
  // Not found, rather than deleted, shows that the new handle works and that the write through the
  // dead one did not reach the new key.
  EXPECT_EQ(Query(again, u"x").status, ERROR_FILE_NOT_FOUND);
  // The handle of a deleted key still has to be closed; only the second close finds it gone.
  EXPECT_EQ(RegCloseKey(doomed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(doomed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  // The accented letters show that case is ignored beyond ASCII too.
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Acme\\\u00c9t\u00e9");
  ASSERT_EQ(Set(key, u"Interleave", REG_DWORD, DwordBytes(3)), ERROR_SUCCESS);
  ASSERT_EQ(Set(key, u"INTERLEAVE", REG_DWORD, DwordBytes(4)), ERROR_SUCCESS);
  RegCloseKey(key);

  HKEY same = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\acme\\\u00e9T\u00c9", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &same, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // The second Set replaced the data of the first instead of adding a value.
  EXPECT_EQ(Query(same, u"interleave").data, DwordBytes(4));

  WCHAR name[32];
  DWORD length = 32;
  ASSERT_EQ(RegEnumValue(same, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"Interleave");
  // Index 1 is already past the end, so both spellings share one value.
  EXPECT_EQ(RegEnumValue(same, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(same);

  HKEY acme = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"software\\ACME", 0, KEY_READ, &acme), ERROR_SUCCESS);
  length = 32;
  ASSERT_EQ(RegEnumKeyEx(acme, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // The key has kept the spelling it was created with, although it was opened under another.
  EXPECT_EQ(std::u16string(name, length), u"\u00c9t\u00e9");
  RegCloseKey(acme);
}

TEST_F(RegistryTest, ValuesKeepTypeAndBytesThroughTheFile) {
  struct Row {
    const WCHAR* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // Two strings of one character, each with its terminator, and one more terminator for the end of
  // the list: 10 bytes at two bytes a character.
  const std::vector<BYTE> multi = {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0};
  // Besides plain values, the rows hold data that text does not carry easily: a surrogate without
  // its partner, a string without terminator, a dword of two bytes, no data at all, and a name
  // with = and quotes in it. The empty name is the key's default value.
  const std::vector<Row> rows = {
      {u"Count", REG_DWORD, DwordBytes(0xFFFFFFFEu)},
      {u"", REG_SZ, TextBytes(u"default value")},
      {u"Name", REG_SZ, TextBytes(u"Modbus \"Serial\" C:\\x")},
      {u"Lines", REG_SZ, TextBytes(u"one\r\ntwo\tthree")},
      {u"Wide", REG_SZ, TextBytes(u"\u00e9\U0001F600")},
      {u"Lone surrogate", REG_SZ, TextBytes(u"a\xD800z")},
      {u"No terminator", REG_SZ, {'a', 0, 'b', 0}},
      {u"Path", REG_EXPAND_SZ, TextBytes(u"%ProgramFiles%\\x")},
      {u"List", REG_MULTI_SZ, multi},
      {u"Table", REG_BINARY, {0x00, 0x01, 0xFE, 0xFF}},
      {u"Empty", REG_BINARY, {}},
      {u"Short dword", REG_DWORD, {1, 2}},
      {u"with = and \"quotes\"", REG_DWORD, DwordBytes(7)},
  };
  HKEY key = Create(HKEY_CLASSES_ROOT, u"Types");
  for (const Row& row : rows) ASSERT_EQ(Set(key, row.name, row.type, row.data), ERROR_SUCCESS);
  RegCloseKey(key);

  // From here on the values come from the file, so a row passes only if writing and reading agree
  // on it.
  Reload();
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u"Types", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Row& row : rows) {
    const Queried got = Query(key, row.name);
    EXPECT_EQ(got.status, ERROR_SUCCESS) << nx::paths::ToOs(row.name);
    EXPECT_EQ(got.type, row.type) << nx::paths::ToOs(row.name);
    EXPECT_EQ(got.data, row.data) << nx::paths::ToOs(row.name);
  }
  WCHAR name[64];
  DWORD length = 64;
  ASSERT_EQ(RegEnumValue(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"Lines") << "values enumerate in the order first set";
  RegCloseKey(key);
}

TEST_F(RegistryTest, ShortBuffersGiveMoreDataAndTheSizeNeeded) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Sizes\\A rather long subkey name");
  ASSERT_EQ(Set(key, u"Text", REG_SZ, TextBytes(u"twelve chars")), ERROR_SUCCESS);

  BYTE small[8];
  DWORD size = sizeof small;
  DWORD type = REG_NONE;
  // The type is given even though the data does not fit.
  EXPECT_EQ(RegQueryValueEx(key, u"Text", nullptr, &type, small, &size), ERROR_MORE_DATA);
  // Sizes are in bytes and include the terminator: 13 characters of two bytes make 26.
  EXPECT_EQ(size, 26u);
  EXPECT_EQ(type, REG_SZ);
  size = 0;
  // A null buffer only asks for the size, which is a success even with a size of 0.
  EXPECT_EQ(RegQueryValueEx(key, u"Text", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 26u);

  WCHAR name[4];
  DWORD length = 4;
  // The name Text has 4 characters and needs a fifth place for the terminator.
  EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // Enumerating values leaves the length as it was passed when the name does not fit, unlike
  // enumerating keys below.
  EXPECT_EQ(length, 4u);
  RegCloseKey(key);

  HKEY sizes = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Sizes", 0, KEY_READ, &sizes), ERROR_SUCCESS);
  length = 4;
  EXPECT_EQ(RegEnumKeyEx(sizes, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // For keys the length becomes that of the name, 25 characters without the terminator.
  EXPECT_EQ(length, 25u);
  RegCloseKey(sizes);
}

TEST_F(RegistryTest, MissingValuesAndKeysAreNotFound) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Present");
  EXPECT_EQ(Query(key, u"Absent").status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(key, u"Absent"), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(Set(key, u"Here", REG_DWORD, DwordBytes(1)), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, u"HERE"), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, u"Here").status, ERROR_FILE_NOT_FOUND);
  HKEY absent = nullptr;
  EXPECT_EQ(RegOpenKeyEx(key, u"Absent", 0, KEY_READ, &absent), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, SubkeysEnumerateInNameOrderWithoutCase) {
  // Made out of order and in mixed case, so that the order below can come only from sorting.
  for (const WCHAR* name : {u"beta", u"Alpha", u"_under", u"GAMMA"}) {
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, (std::u16string(u"Order\\") + name).c_str()));
  }
  HKEY order = Create(HKEY_LOCAL_MACHINE, u"Order");
  std::vector<std::u16string> names;
  WCHAR name[16];
  for (DWORD i = 0;; ++i) {
    // The call overwrites the length with that of the name, so it is set back to the buffer size
    // each time.
    DWORD length = 16;
    const LONG status = RegEnumKeyEx(order, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    names.emplace_back(name, length);
  }
  // With letters compared as lower case, the underscore (0x5F) comes before a (0x61); as upper
  // case it would come after Z (0x5A).
  EXPECT_EQ(names, (std::vector<std::u16string>{u"_under", u"Alpha", u"beta", u"GAMMA"}));
  RegCloseKey(order);
}

TEST_F(RegistryTest, FileHoldsTheRegistryAsText) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Acme\\Drivers\\Modbus Serial");
  ASSERT_EQ(Set(key, u"Interleave", REG_DWORD, DwordBytes(16)), ERROR_SUCCESS);
  ASSERT_EQ(Set(key, u"", REG_SZ, TextBytes(u"say \"hi\"")), ERROR_SUCCESS);
  ASSERT_EQ(Set(key, u"Table", REG_BINARY, {0x01, 0xAB}), ERROR_SUCCESS);
  RegCloseKey(key);
  // Keys without values get a header too, and a blank line ends each key. A dword is written as
  // eight hex digits, so 16 becomes 00000010, and the default value has @ for its name. The values
  // stand in the order they were set.
  EXPECT_EQ(folder_.ReadAll("registry.reg"),
            "[HKEY_LOCAL_MACHINE\\Software]\n\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Acme]\n\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Acme\\Drivers]\n\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Acme\\Drivers\\Modbus Serial]\n"
            "\"Interleave\"=dword:00000010\n"
            "@=\"say \\\"hi\\\"\"\n"
            "\"Table\"=hex(3):01,ab\n\n");
}

TEST_F(RegistryTest, ChangesThatCannotBeWrittenAreNotMade) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Kept");
  // The missing folder makes every write fail, while reading just finds an empty registry.
  nx::registry::UseStoreFile(folder_.Wide("no such folder/registry.reg"));
  EXPECT_EQ(Set(key, u"x", REG_DWORD, DwordBytes(1)), ERROR_INVALID_HANDLE) << "handles end with the store";

  HKEY created = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
            ERROR_WRITE_FAULT);
  EXPECT_EQ(created, nullptr);
  // The key is not left in memory either: the failed copy was dropped.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"New", 0, KEY_READ, &created), ERROR_FILE_NOT_FOUND);

  // A hive's handle needs no opening and so still works after the change of store.
  HKEY root = HKEY_LOCAL_MACHINE;
  EXPECT_EQ(Set(root, u"x", REG_DWORD, DwordBytes(1)), ERROR_WRITE_FAULT);
  EXPECT_EQ(Query(root, u"x").status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, CreateRefusesControlCharactersInKeyNames) {
  HKEY key = nullptr;
  // A key's name stands in a one-line header in the file, which a line break would cut in two.
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Bad\nName", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key, nullptr);
}

}  // namespace
