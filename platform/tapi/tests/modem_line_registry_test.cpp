/*
 * Writes modem line subkeys below kModemLinesKey and checks what ReadModemLinesFromRegistry makes
 * of them: a missing name falls back to the key's own, while a subkey without a port or an ID
 * gives no line.
 */
#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/tapi/modem_lines.h"
#include "tests/support/registry_fixture.h"

namespace nx::tapi {
namespace {

class ModemLineRegistry : public RegistryTest {
 protected:
  // A null argument leaves its value out of the subkey, which is how a test builds an incomplete
  // line.
  void AddLine(const WCHAR* key, const WCHAR* name, const WCHAR* port, const DWORD* lineID) {
    const std::u16string path = std::u16string(kModemLinesKey) + u"\\" + key;
    HKEY line = Create(HKEY_LOCAL_MACHINE, path.c_str());
    if (name != nullptr) SetText(line, u"Name", name);
    if (port != nullptr) SetText(line, u"Port", port);
    if (lineID != nullptr) {
      RegSetValueEx(line, u"PermanentLineID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(lineID), sizeof(DWORD));
    }
    RegCloseKey(line);
  }
  static void SetText(HKEY key, const WCHAR* value, const WCHAR* text) {
    const std::u16string data(text);
    // The size is in bytes and includes the terminator: "COM1" takes (4 + 1) * 2 = 10.
    RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                  static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR)));
  }
};

TEST_F(ModemLineRegistry, EachCompleteSubkeyIsALineInTheOrderOfTheirNames) {
  EXPECT_TRUE(ReadModemLinesFromRegistry().empty()) << "no key, no lines";
  const DWORD first = 7, second = 8;
  // Key 2 is created before key 1, so the order checked below cannot come from the order of
  // creation.
  AddLine(u"2", nullptr, u"/dev/ttyS1", &second);
  AddLine(u"1", u"Office modem", u"COM1", &first);
  AddLine(u"3", u"No port", nullptr, &first);
  AddLine(u"4", u"No ID", u"COM4", nullptr);
  const std::vector<ModemLine> lines = ReadModemLinesFromRegistry();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].name, u"Office modem");
  EXPECT_EQ(lines[0].port, "COM1");
  EXPECT_EQ(lines[0].permanentLineID, 7u);
  EXPECT_EQ(lines[1].name, u"2") << "named after its key";
  EXPECT_EQ(lines[1].port, "/dev/ttyS1");
  EXPECT_EQ(lines[1].permanentLineID, 8u);
}

}  // namespace
}  // namespace nx::tapi
