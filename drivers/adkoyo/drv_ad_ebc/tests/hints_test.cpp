/*
 * Checks the address hints that ModelHints returns for a model. Each row of the first table names
 * a model and one hint, and Has searches that model's list for an entry whose text, data type and
 * write access agree together. Further checks look for hints a model must lack, and for one that
 * must occur a single time.
 */
#include "drivers/adkoyo/drv_ad_ebc/hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"

namespace nx::ebc {
namespace {

// The three fields are compared on the same entry, so a right text with a wrong type or access
// does not count as found.
bool Has(const std::vector<AddressHint>& hints, std::u16string_view text, int type, bool writable) {
  return std::any_of(hints.begin(), hints.end(), [&](const AddressHint& hint) {
    return hint.text == text && hint.type == type && hint.writable == writable;
  });
}

TEST(EbcHints, TextsOfEachKindOfRow) {
  struct Case {
    int model;
    const char16_t* text;
    int type;
    bool writable;
  };
  const Case cases[] = {
      {kH2, u"S0:X000 - S253:X255 Boolean", DATATYPE_BOOLEAN, false},
      {kH2, u"S0:X000 - S253:X248 Byte", DATATYPE_BYTE, false},
      {kH2, u"S0:Y000 - S253:Y240 Short", DATATYPE_SHORT, true},
      {kH4, u"B0:S0:X000 - B3:S253:X255 Boolean", DATATYPE_BOOLEAN, false},
      {kTerminatorIo, u"S1:DI000 - S253:DI255 Boolean", DATATYPE_BOOLEAN, false},
      {kH2, u"EBC:SP0.BAUD DWord", DATATYPE_DWORD, true},
      {kH2, u"S0:SP1.BAUD - S253:SP768.BAUD Long", DATATYPE_LONG, true},
      {kH4, u"B0:S0:SP1.BAUD - B3:S253:SP768.BAUD DWord", DATATYPE_DWORD, true},
      {kH2, u"EBC:SP0.DATAIN[r][c] Byte", DATATYPE_BYTE, false},
      {kH2, u"EBC:SP0.DATAIN String", DATATYPE_STRING, false},
      {kTerminatorIo, u"S0:STS.EXT0 - S253:STS.EXT63 Byte", DATATYPE_BYTE, false},
      {kGs1, u"P00.00 - P00.00 Word", DATATYPE_WORD, true},
      {kGs1, u"P00.01 - P00.01 Float", DATATYPE_FLOAT, true},
      {kGs1, u"S0:DI000 - S253:DI255 Boolean", DATATYPE_BOOLEAN, false},
      {kGs3, u"P00.05 - P00.05 Word", DATATYPE_WORD, true},
      {kGs1, u"ST00.17 - ST00.17 Word", DATATYPE_WORD, false},
  };
  // The text is narrowed character by character for the failure message, which loses nothing as
  // these texts are ASCII.
  for (const auto& c : cases) {
    EXPECT_TRUE(Has(ModelHints(c.model), c.text, c.type, c.writable))
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  EXPECT_FALSE(Has(ModelHints(kGs1), u"P00.05 - P00.05 Word", DATATYPE_WORD, true)) << "a GS3 parameter";
  const auto gs3 = ModelHints(kGs3);
  // Counting, unlike Has, also fails when the row is listed twice, which is what would happen if
  // the model's own row were added beside the common one.
  EXPECT_EQ(
      std::count_if(gs3.begin(), gs3.end(), [](const AddressHint& h) { return h.text == u"P02.01 - P02.01 Float"; }), 1)
      << "the DURApulse's own row of P02.01 in place of the others'";
  EXPECT_FALSE(Has(ModelHints(kH2), u"P00.00 - P00.00 Word", DATATYPE_WORD, true));
}

}  // namespace
}  // namespace nx::ebc
