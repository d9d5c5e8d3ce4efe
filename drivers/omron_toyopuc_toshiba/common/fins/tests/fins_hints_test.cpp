/*
 * Checks the address hints that FillFinsModelInfo gives for strings, for several dialects and
 * models. StringHints collects the string lines of one model, and Has looks among them for a line
 * with the expected start, which holds the first and last address of an area with the shortest and
 * longest string.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "platform/text/utf.h"

namespace nx::omron {
namespace {

constexpr int kC200 = 0;
constexpr int kCs1 = 10;

// Keeps the String lines only, so that a Word or Boolean hint of the same area cannot satisfy a
// search, or spoil the check that an area has no strings.
std::vector<std::u16string> StringHints(const FinsDialect& dialect, int model) {
  CModelInfo info;
  EXPECT_TRUE(FillFinsModelInfo(dialect, model, u"0.0.0", info));
  std::vector<std::u16string> lines;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    const CHint& hint = info.GetHint(i);
    if (hint.GetDataType() == DATATYPE_STRING) lines.emplace_back(hint.GetText());
  }
  return lines;
}

bool Has(const std::vector<std::u16string>& lines, const std::u16string& start) {
  for (const std::u16string& line : lines) {
    // With position 0, rfind tries the start of the line only, so this is a prefix test.
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

// The longest string is the smaller of the area and the driver's limit: LR's 64 words give 128
// bytes, while DM's 6656 words exceed the limit and show 512 on Ethernet and 256 on serial.
TEST(FinsHints, StringLinesShowTheLongestStringOfTheirArea) {
  struct {
    const char* name;
    const FinsDialect& dialect;
    int model;
    std::u16string line;  // its start, before the type's name
  } const kCases[] = {
      // The C200's LR holds 64 words: the whole area is a string of 128 bytes; HR 100, AR 28.
      {"Ethernet LR", kEthernetDialect, kC200, u"LR00.002L-LR63.128L "},
      {"Ethernet HR", kEthernetDialect, kC200, u"HR00.002H-HR99.200H "},
      {"Ethernet AR", kEthernetDialect, kC200, u"AR00.002L-AR27.056L "},
      {"Ethernet DM", kEthernetDialect, kC200, u"DM0000.002L-DM6655.512L "},
      {"serial LR", kSerialDialect, kC200, u"LR00.002L-LR63.128L "},
      {"serial HR", kSerialDialect, kC200, u"HR00.002L-HR99.200L "},
      {"serial DM", kSerialDialect, kC200, u"DM0000.002L-DM6655.256L "},
      // The CS family's H is no small area.
      {"Ethernet H", kEthernetDialect, kCs1, u"H0000.002L-H1535.512L "},
      {"Toolbus D", kToolbusDialect, 0, u"D00000.002L-D32767.128L "},
  };
  for (const auto& c : kCases) {
    const std::vector<std::u16string> lines = StringHints(c.dialect, c.model);
    EXPECT_TRUE(Has(lines, c.line)) << c.name << ": " << text::Utf16ToUtf8(c.line);
  }
  EXPECT_FALSE(Has(StringHints(kToolbusDialect, 0), u"H0")) << "the Toolbus driver's strings are in D and E only";
}

}  // namespace
}  // namespace nx::omron
