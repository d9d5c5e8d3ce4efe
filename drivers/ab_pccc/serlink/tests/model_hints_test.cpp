// The address help of each model: the texts the models' files and data types give, the
// read-only bits, and nothing for what a model lacks.
#include "drivers/ab_pccc/serlink/model_hints.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drivers/ab_pccc/serlink/models.h"

namespace nx::serlink {
namespace {

// Gives a pointer into the caller's vector, so it holds only while that vector lives unchanged.
// Null means that no hint has exactly this text, data type word and spacing included.
const AddressHint* Find(const std::vector<AddressHint>& hints, std::u16string_view text) {
  const auto it = std::find_if(hints.begin(), hints.end(), [&](const AddressHint& h) { return h.text == text; });
  return it != hints.end() ? &*it : nullptr;
}

// Checks the table row by row. In a row with present false the readWrite value is not looked at,
// since there is no hint to compare it with.
TEST(Df1ModelHints, EachModelShowsItsFilesAndTypes) {
  const struct {
    const char* name;
    int model;
    std::u16string_view text;
    bool present;
    bool readWrite;
  } cases[] = {
      {"modular SLC bits by slot", 5, u"I:1/0-I:1/527 Boolean", true, true},
      {"modular SLC words by slot", 5, u"O:1.0-O:1.32...O:30.0-O:30.32 Short", true, true},
      {"PLC-5 I/O in octal", 7, u"I:0-I:277 (octal) Word", true, true},
      {"PLC-5 integers", 7, u"N7:0-N7:1999 Short", true, true},
      {"timer done bit read-only", 5, u"T4:0.DN-T4:255.DN Boolean", true, false},
      {"timer accumulator", 5, u"T4:0.ACC-T4:255.ACC Word", true, true},
      {"32-bit types one element fewer", 0, u"N7:0-N7:254 Long", true, true},
      {"MicroLogix long file", 0, u"L3:0-L255:255 Long", true, true},
      {"MicroLogix clock", 0, u"RTC:0.HR-RTC:254.HR Word", true, true},
      {"MicroLogix I/O bits", 0, u"I/0-I/32767 Boolean", true, true},
      {"strings", 5, u"ST9:0-ST255:255 String", true, true},
      {"SLC 5/04 has no clock", 5, u"RTC:0.HR-RTC:254.HR Word", false, true},
      {"SLC 5/01 has no floats", 2, u"F8:0-F8:255 Float", false, true},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, as the assertions below are the same for every row.
    SCOPED_TRACE(c.name);
    const std::vector<AddressHint> hints = ModelHints(c.model);
    const AddressHint* hint = Find(hints, c.text);
    // ASSERT leaves the whole test on a mismatch, so the rows after it are not tried; the EXPECT
    // below lets them run on.
    ASSERT_EQ(hint != nullptr, c.present);
    if (hint != nullptr) {
      EXPECT_EQ(hint->readWrite, c.readWrite);
    }
  }
  // An index equal to the model count must give an empty list.
  EXPECT_TRUE(ModelHints(kModelCount).empty());
}

}  // namespace
}  // namespace nx::serlink
