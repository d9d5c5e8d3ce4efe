/*
 * Checks that ReadDword and ReadString give a stored value when key, name and type fit, and the
 * caller's default in the other cases.
 */
#include "platform/registry/registry_read.h"

#include <gtest/gtest.h>

#include "tests/support/registry_fixture.h"

namespace {

using nx::registry::ReadDword;
using nx::registry::ReadString;

TEST_F(RegistryTest, ReadsSeededValuesWithTheCallersDefaults) {
  folder_.WriteAll("registry.reg",
                   "[HKEY_LOCAL_MACHINE\\Software\\Acme\\Widget\\Drivers\\Modbus Serial]\n"
                   "\"ComCheckInterval\"=dword:000003e8\n"
                   "\"Label\"=\"Line 1\"\n"
                   "\"Odd\"=hex(4):01,02\n"
                   "\"Path\"=hex(2):43,00,3a,00,00,00,78,00,00,00\n");
  // The seeded text counts only once the store has read the file again.
  Reload();
  const std::u16string path = u"Software\\Acme\\Widget\\Drivers\\Modbus Serial";
  // 0x3e8 is 1000, which differs from the default of 500.
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, path, u"comcheckinterval", 500), 1000u);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, path, u"Interleave", 0), 0u);
  // The value has the type of a dword but only two of its four bytes, so the default is given.
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, path, u"Odd", 9), 9u);
  // Text is not converted to a number, nor a number to text further down.
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, path, u"Label", 9), 9u);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, u"Software\\Missing", u"Interleave", 3), 3u);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, path, u"ComCheckInterval", 500), 500u);

  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, path, u"LABEL", u"none"), u"Line 1");
  // The text ends at the first null character, and what is stored behind it is not returned.
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, path, u"Path", u"none"), u"C:");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, path, u"ComCheckInterval", u"none"), u"none");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, path, u"Absent", u"none"), u"none");
}

}  // namespace
