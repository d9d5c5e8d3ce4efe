/*
 * Runs tables of address texts through CheckFinsAddress under the three driver dialects and
 * compares the result code, the canonical form and the type filled in. Check turns one text into
 * those results, RunCases walks a table with it, and one CS1 table goes through all three dialects
 * before each driver's own cases. The last test leaves the tables aside and looks at the request
 * fields of the parsed address, such as element, mask, block and offset.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_address.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::omron {
namespace {

// Indexes into the model list of the Ethernet and serial dialects; the peripheral-port dialect has
// a list of its own, so RunCases maps them first.
constexpr int kC200 = 0;
constexpr int kC500 = 1;
constexpr int kCv1000 = 5;
constexpr int kCs1 = 10;

// One address text and its expected outcome. A type or access of -1 leaves the choice to the
// check, so wantType needs another value, -2, for "not checked". A valid case with an empty
// canonical has its form left unchecked too.
struct Case {
  const char* name;
  int model;  // in the Ethernet and serial drivers' list
  std::u16string text;
  int type;
  int access;
  int want;
  std::u16string canonical;  // when valid
  int wantType = -2;         // when valid; -2: not checked
};

// The type and access go in as the request and come back as what the check settled on; canonical
// is written for a valid address only. The default request of 512 bytes sets the limits the tables
// expect: D0[2][200] as Word needs 2 * 200 * 2 = 800 bytes and is out of range.
int Check(const FinsDialect& dialect, int model, const std::u16string& text, int& type, int& access,
          std::u16string& canonical, std::uint32_t requestSize = 512) {
  FinsAddress address;
  const int code = CheckFinsAddress(dialect, model, text, type, access, requestSize, address);
  if (code == kFinsValid) canonical = FinsCanonicalForm(address);
  return code;
}

// A dialect with two models is taken for the peripheral-port one: kCs1 becomes index 0 and any
// other model index 2, one past its list, so its "CV model" case ends in kFinsModelNotSupported.
void RunCases(const FinsDialect& dialect, std::span<const Case> cases, const char* driver) {
  for (const Case& c : cases) {
    // Copies, because Check writes to both and the tables are const and shared between the
    // drivers.
    int type = c.type;
    int access = c.access;
    std::u16string canonical;
    // The peripheral-port driver knows the CS1 only of these.
    const int model = dialect.models.size() == 2 ? (c.model == kCs1 ? 0 : 2) : c.model;
    EXPECT_EQ(Check(dialect, model, c.text, type, access, canonical), c.want) << driver << ": " << c.name;
    // A rejected address has no canonical form and no settled type to compare.
    if (c.want != kFinsValid) continue;
    if (!c.canonical.empty()) EXPECT_EQ(canonical, c.canonical) << driver << ": " << c.name;
    if (c.wantType != -2) EXPECT_EQ(type, c.wantType) << driver << ": " << c.name;
  }
}

// What the three drivers agree on (CS1 addresses, which the peripheral-port driver has too).
const Case kSharedCs1[] = {
    {"A100 written", kCs1, u"A100", -1, 1, kFinsReadOnly, u""},
    {"A500 written", kCs1, u"A500", -1, 1, kFinsValid, u"A500"},
    {"bit 16", kCs1, u"D100.16", -1, -1, kFinsOutOfRange, u""},
    {"bit as Word", kCs1, u"D100.5", DATATYPE_WORD, -1, kFinsTypeNotValid, u""},
    {"bit of a timer", kCs1, u"T0001.05", -1, -1, kFinsOutOfRange, u""},
    {"bit", kCs1, u"D100.5", -1, -1, kFinsValid, u"D00100.05", DATATYPE_BOOLEAN},
    {"bank 13", kCs1, u"E13:100", -1, -1, kFinsOutOfRange, u""},
    {"bank 3", kCs1, u"E3:100", -1, -1, kFinsValid, u"E03:00100", DATATYPE_WORD},
    {"DWord at the last D", kCs1, u"D32767", DATATYPE_DWORD, -1, kFinsOutOfRange, u""},
    {"DWord below it", kCs1, u"D32766", DATATYPE_DWORD, -1, kFinsValid, u"D32766", DATATYPE_DWORD},
    {"array over the request", kCs1, u"D0[2][200]", DATATYPE_WORD, -1, kFinsOutOfRange, u""},
    {"array", kCs1, u"D100[2][3]", DATATYPE_WORD, -1, kFinsValid, u"D00100[2][3]", DATATYPE_WORD_ARRAY},
    {"index register", kCs1, u"IR3", -1, -1, kFinsValid, u"IR03", DATATYPE_DWORD},
    {"unknown area", kCs1, u"DM100", -1, -1, kFinsSyntax, u""},
    {"four letters", kCs1, u"ABCD1", -1, -1, kFinsSyntax, u""},
    {"no number", kCs1, u"D", -1, -1, kFinsSyntax, u""},
    {"Double", kCs1, u"D100", DATATYPE_DOUBLE, -1, kFinsTypeNotValid, u""},
    {"BCD suffix on Float", kCs1, u"D100D", DATATYPE_FLOAT, -1, kFinsSyntax, u""},
    {"BCD suffix", kCs1, u"D100D", DATATYPE_WORD, -1, kFinsValid, u"D00100D"},
    {"Boolean status", kCs1, u"TS5", -1, -1, kFinsValid, u"TS0005", DATATYPE_BOOLEAN},
    {"bit of a status", kCs1, u"TS5.1", DATATYPE_BOOLEAN, -1, kFinsSyntax, u""},
};

// The Ethernet driver's own cases beyond the shared ones.
const Case kEthernetOnly[] = {
    {"TR8", kC200, u"TR8", -1, -1, kFinsOutOfRange, u""},
    {"TR3 as Short", kC200, u"TR3", DATATYPE_SHORT, -1, kFinsTypeNotValid, u""},
    {"TR alone as Word", kC200, u"TR", DATATYPE_WORD, -1, kFinsValid, u"TR", DATATYPE_WORD},
    {"TR3", kC200, u"TR3", -1, -1, kFinsValid, u"TR3", DATATYPE_BOOLEAN},
    {"odd string", kC200, u"DM0100.5H", -1, -1, kFinsOutOfRange, u""},
    {"string", kC200, u"DM0100.10H", -1, -1, kFinsValid, u"DM0100.010H", DATATYPE_STRING},
    {"string low first", kC200, u"DM0100.10L", -1, -1, kFinsValid, u"DM0100.010L", DATATYPE_STRING},
    {"EM on a C500", kC500, u"EM1:100", -1, -1, kFinsAreaNotSupported, u""},
    {"DM on a C200", kC200, u"DM100", -1, -1, kFinsValid, u"DM0100", DATATYPE_WORD},
    {"DWord at the last DM", kC200, u"DM6655", DATATYPE_DWORD, -1, kFinsOutOfRange, u""},
    {"DWord below it", kC200, u"DM6654", DATATYPE_DWORD, -1, kFinsValid, u"DM6654"},
    {"array of 12 bytes", kC200, u"DM0100[2][3]", DATATYPE_WORD, -1, kFinsValid, u"DM0100[2][3]"},
    {"one row", kC200, u"DM0100[3]", DATATYPE_WORD, -1, kFinsValid, u"DM0100[1][3]"},
    {"step on a CV", kCv1000, u"ST5", -1, -1, kFinsValid, u"ST0005", DATATYPE_WORD},
    {"step array", kCv1000, u"ST5[2]", DATATYPE_WORD, -1, kFinsArrayNotSupported, u""},
    {"model", 12, u"DM100", -1, -1, kFinsModelNotSupported, u""},
    {"too long", kC200, std::u16string(128, u'D'), -1, -1, kFinsSyntax, u""},
    {"CV A written from 256", kCv1000, u"A256", -1, 1, kFinsReadOnly, u""},
    {"timer bit as Boolean", kC200, u"TC5.1", DATATYPE_BOOLEAN, -1, kFinsTypeNotValid, u""},
    {"timer bit", kC200, u"TC5.1", -1, -1, kFinsOutOfRange, u""},
    {"H with a bit", kC200, u"HR10.5H", DATATYPE_BOOLEAN, -1, kFinsSyntax, u""},
};

// A DWord takes two words, so it fits at DM6654 but not at the last word, DM6655. A single array
// dimension counts as columns of one row: DM0100[3] comes back as DM0100[1][3].
TEST(FinsAddress, EthernetDriver) {
  RunCases(kEthernetDialect, kSharedCs1, "ethernet");
  RunCases(kEthernetDialect, kEthernetOnly, "ethernet");
}

// Differs from the Ethernet driver in two ways: a bit of a C200 timer is valid, and a string may
// take only half the request, 512 / 2 = 256 bytes. The length 258 is even, so it fails for its
// size and not as an odd length.
TEST(FinsAddress, SerialDriver) {
  RunCases(kSerialDialect, kSharedCs1, "serial");
  const Case own[] = {
      {"timer bit", kC200, u"TC5.1", -1, -1, kFinsValid, u"TC005.01", DATATYPE_BOOLEAN},
      {"string of half the request", kC200, u"DM0.256H", -1, -1, kFinsValid, u""},
      {"string over it", kC200, u"DM0.258H", -1, -1, kFinsOutOfRange, u""},
      {"TR8", kC200, u"TR8", -1, -1, kFinsOutOfRange, u""},
  };
  RunCases(kSerialDialect, own, "serial");
}

TEST(FinsAddress, PeripheralPortDriver) {
  RunCases(kToolbusDialect, kSharedCs1, "toolbus");
  const Case own[] = {
      {"string in D", kCs1, u"D0.10H", -1, -1, kFinsValid, u"D00000.010H", DATATYPE_STRING},
      {"string in H", kCs1, u"H0.10H", DATATYPE_STRING, -1, kFinsTypeNotValid, u""},
      {"text after the suffix", kCs1, u"D0.10HX", -1, -1, kFinsValid, u"D00000.010H"},
      {"CV model", kCv1000, u"D0", -1, -1, kFinsModelNotSupported, u""},
  };
  RunCases(kToolbusDialect, own, "toolbus");
}

// The type goes back to -1 before each further check, because the check before has filled it in
// and would otherwise be asking for that type. The access is carried through all four calls.
TEST(FinsAddress, RequestFields) {
  int type = -1;
  int access = -1;
  FinsAddress address;
  ASSERT_EQ(CheckFinsAddress(kEthernetDialect, kC200, u"TR3", type, access, 512, address), kFinsValid);
  EXPECT_EQ(address.element, 2559);
  // The mask selects bit 3: 1 << 3 = 8.
  EXPECT_EQ(address.mask, 8u);
  type = -1;
  ASSERT_EQ(CheckFinsAddress(kEthernetDialect, kC200, u"EM100", type, access, 512, address), kFinsValid);
  // An EM address without a bank number gets the code of the current bank.
  EXPECT_EQ(address.wordCode, kEmCurrentBank);
  type = -1;
  ASSERT_EQ(CheckFinsAddress(kEthernetDialect, kCs1, u"E2:300", type, access, 512, address), kFinsValid);
  EXPECT_EQ(address.wordCode, 0xA2);
  // The word number is split at 256: 300 = 1 * 256 + 44, so block 1 and offset 44.
  EXPECT_EQ(address.block, 1u);
  EXPECT_EQ(address.offset, 44u);
  type = -1;
  ASSERT_EQ(CheckFinsAddress(kEthernetDialect, kCs1, u"C5", type, access, 512, address), kFinsValid);
  // The counter's number is added to 32768: 32768 + 5 = 32773.
  EXPECT_EQ(address.element, 32773);
  EXPECT_EQ(access, 1);
}

}  // namespace
}  // namespace nx::omron
