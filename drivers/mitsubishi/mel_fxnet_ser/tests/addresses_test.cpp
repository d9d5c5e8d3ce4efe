// The FX Net address check as tables: the syntax of each device, the data types, the access,
// the ranges of each model, the canonical text, and where each tag sits in its read blocks.
#include "drivers/mitsubishi/mel_fxnet_ser/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/mitsubishi/mel_fxnet_ser/models.h"

namespace nx::mitsubishi {
namespace {

// An unknown name gives -1, which the unknown-model test passes on to the check.
int ModelOf(std::u16string_view name) { return FxNetModelIndex(name); }

// One address with the type and access asked for, and the code, type and text expected back. The
// defaults let a row for a refused address stop after its code.
struct Case {
  const char16_t* model;
  const char16_t* text;
  int type = DATATYPE_DEFAULT;
  // 1 asks for write access, which X and TS refuse and Y grants; -1 makes no demand.
  int access = -1;
  int code = kFxNetValid;
  int typeOut = DATATYPE_DEFAULT;  // checked where the code is 0 (or 2 with the suffix)
  // Null leaves the canonical text unchecked.
  const char16_t* canonical = nullptr;
};

// Separates malformed text from well-formed text past the model's end. X8 is a syntax error
// because 8 is no octal digit, while X400 is proper octal but lies beyond X377. Leading zeros are
// dropped from the canonical text, so x017 becomes X17, but a fourth digit as in X0017 is refused.
TEST(FxNetAddresses, CodesTypesAndCanonicalText) {
  // The " L" suffix needs its space and turns an unspecified type into LONG. It is refused on a
  // 16-bit counter such as C100, with the type already changed, and beside an explicit DWORD. A
  // 32-bit type also needs the following register, so D7999 as FLOAT is out of range on FX2N.
  // Counter ranges can have gaps: FX0N takes C235 but not C200.
  const std::vector<Case> cases{
      {u"FX2N", u"X377", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_BOOLEAN, u"X377"},
      {u"FX2N", u"x017", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_BOOLEAN, u"X17"},
      {u"FX2N", u"X400", DATATYPE_DEFAULT, -1, kFxNetOutOfRange},
      {u"FX2N", u"X8", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"X0017", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"X18", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"X17 ", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"Y10", DATATYPE_WORD, -1, kFxNetTypeNotValid},
      {u"FX2N", u"C199", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_WORD, u"C199"},
      {u"FX2N", u"C200", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_DWORD, u"C200"},
      {u"FX2N", u"C200", DATATYPE_WORD, -1, kFxNetTypeNotValid},
      {u"FX2N", u"C200 L", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_LONG, u"C200"},
      {u"FX2N", u"C100 L", DATATYPE_DEFAULT, -1, kFxNetTypeNotValid, DATATYPE_LONG},
      {u"FX2N", u"C256", DATATYPE_DEFAULT, -1, kFxNetOutOfRange},
      {u"FX0N", u"C235", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_DWORD, u"C235"},
      {u"FX0N", u"C200", DATATYPE_DEFAULT, -1, kFxNetOutOfRange},
      {u"FX Open", u"C500", DATATYPE_LONG, -1, kFxNetValid, DATATYPE_LONG, u"C500"},
      {u"FX Open", u"C999", DATATYPE_DWORD, -1, kFxNetOutOfRange},
      {u"FX Open", u"C999", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_WORD, u"C999"},
      {u"FX2N", u"D100 L", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_LONG, u"D100"},
      {u"FX2N", u"D100 L", DATATYPE_DWORD, -1, kFxNetTypeNotValid, DATATYPE_DWORD},
      {u"FX2N", u"D100L", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"M100 L", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"D7999", DATATYPE_FLOAT, -1, kFxNetOutOfRange},
      {u"FX2N", u"D100", DATATYPE_BCD, -1, kFxNetTypeNotValid},
      {u"FX2N", u"D100", DATATYPE_STRING, -1, kFxNetTypeNotValid},
      {u"FX2N", u"D100", DATATYPE_BOOLEAN, -1, kFxNetTypeNotValid},
      {u"FX2N", u"D8000", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_SHORT, u"D8000"},
      {u"FX2N", u"D8255", DATATYPE_LONG, -1, kFxNetOutOfRange},
      {u"FX Open", u"D8000", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_SHORT, u"D8000"},
      {u"FX Open", u"D9999", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_SHORT, u"D9999"},
      {u"FX Open", u"M9999", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_BOOLEAN, u"M9999"},
      {u"FX2N", u"D10000", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX3U", u"M8511", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_BOOLEAN, u"M8511"},
      {u"FX2N", u"M8256", DATATYPE_DEFAULT, -1, kFxNetOutOfRange},
      {u"FX2N", u"TS5", DATATYPE_DEFAULT, 1, kFxNetReadOnly},
      {u"FX2N", u"TS5", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_BOOLEAN, u"TS5"},
      {u"FX2N", u"X5", DATATYPE_DEFAULT, 1, kFxNetReadOnly},
      {u"FX2N", u"Y5", DATATYPE_DEFAULT, 1, kFxNetValid, DATATYPE_BOOLEAN, u"Y5"},
      {u"FX0N", u"CS240", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_BOOLEAN, u"CS240"},
      {u"FX0N", u"CS100", DATATYPE_DEFAULT, -1, kFxNetOutOfRange},
      {u"FX2N", u"CS255", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_BOOLEAN, u"CS255"},
      {u"FX2N", u"T 5", DATATYPE_DEFAULT, -1, kFxNetValid, DATATYPE_WORD, u"T5"},
      {u"FX2N", u"T256", DATATYPE_DEFAULT, -1, kFxNetOutOfRange},
      {u"FX2N", u"S1000", DATATYPE_DEFAULT, -1, kFxNetOutOfRange},
      {u"FX2N", u"S 10", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"Z10", DATATYPE_DEFAULT, -1, kFxNetSyntax},
      {u"FX2N", u"", DATATYPE_DEFAULT, -1, kFxNetSyntax},
  };
  for (const Case& c : cases) {
    // Narrows the texts character by character for the failure message, which suffices as the
    // tables hold plain ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) + " on " +
                 std::string(c.model, c.model + std::char_traits<char16_t>::length(c.model)));
    // Copies, because the check takes both by reference and writes the resolved type back.
    int type = c.type;
    int access = c.access;
    FxNetAddress address;
    EXPECT_EQ(CheckFxNetAddress(ModelOf(c.model), c.text, type, access, address), c.code);
    // DATATYPE_DEFAULT in typeOut means that the row expects nothing of the type.
    if (c.typeOut != DATATYPE_DEFAULT) {
      EXPECT_EQ(type, c.typeOut);
    }
    if (c.canonical != nullptr) {
      EXPECT_EQ(FxNetCanonicalForm(address), c.canonical);
    }
  }
}

// A device whose model is none of the driver's has no addresses, and no table is read for it.
TEST(FxNetAddresses, AnUnknownModelGivesCode4ForEveryAddress) {
  // Malformed and empty texts must give the same code as good ones, which holds only if the model
  // is checked before the syntax.
  for (const char16_t* text : {u"D100", u"X0", u"nonsense", u""}) {
    int type = DATATYPE_DEFAULT;
    int access = -1;
    FxNetAddress address;
    // Index -1, below the first model.
    EXPECT_EQ(CheckFxNetAddress(ModelOf(u"FX9"), text, type, access, address), kFxNetUnknownModel);
    // One past the last model, the other edge of the range.
    EXPECT_EQ(CheckFxNetAddress(kFxNetModelCount, text, type, access, address), kFxNetUnknownModel);
  }
}

// Where one address must land: its block's first point, its offset in that block and its bit mask.
struct Place {
  const char16_t* model;
  const char16_t* text;
  int type;
  std::int32_t blockStart;
  // In bytes, or in points when bitOffset is set.
  std::uint32_t offset;
  // The bit within a 16-bit word, or within a byte when bitOffset is set; 0 for register and
  // counter values.
  std::uint16_t mask;
  bool bitOffset = false;
};

// Pins the placement that the request builders later reverse to find the head device, so a change
// to these numbers changes the frames as well.
TEST(FxNetAddresses, BlockPlacement) {
  // M117 is 21 points past 96: one whole word gives offset 2 and the remaining 5 points give bit
  // 5. Y377 is point 255, so word 15, offset 30, bit 15. In bit-offset blocks the offset is the
  // distance itself and the mask its remainder by 8: M8255 is 31 past 8224, so bit 7. CS240 counts
  // from 232, a multiple of 8, which keeps that remainder valid. 32-bit counters step by four
  // bytes, so C205 sits at 20 in the block from 200, and registers by two.
  const std::vector<Place> places{
      {u"FX2N", u"M100", DATATYPE_DEFAULT, 96, 0, 1 << 4},
      {u"FX2N", u"M117", DATATYPE_DEFAULT, 96, 2, 1 << 5},
      {u"FX2N", u"X17", DATATYPE_DEFAULT, 0, 0, 1 << 15},
      {u"FX2N", u"Y377", DATATYPE_DEFAULT, 0, 30, 1 << 15},
      {u"FX0N", u"Y177", DATATYPE_DEFAULT, 0, 14, 1 << 15},
      {u"FX2N", u"TS127", DATATYPE_DEFAULT, 0, 14, 1 << 15},
      {u"FX2N", u"TS128", DATATYPE_DEFAULT, 128, 0, 1},
      {u"FX0N", u"TS40", DATATYPE_DEFAULT, 32, 0, 1 << 8},
      {u"FX2N", u"S992", DATATYPE_DEFAULT, 992, 0, 1, true},
      {u"FX2N", u"S999", DATATYPE_DEFAULT, 992, 7, 1 << 7, true},
      {u"FX3U", u"S999", DATATYPE_DEFAULT, 992, 0, 1 << 7},
      {u"FX0N", u"M8224", DATATYPE_DEFAULT, 8224, 0, 1, true},
      {u"FX0N", u"M8255", DATATYPE_DEFAULT, 8224, 31, 1 << 7, true},
      {u"FX0N", u"M8100", DATATYPE_DEFAULT, 8000, 12, 1 << 4},
      {u"FX0N", u"CS240", DATATYPE_DEFAULT, 232, 8, 1, true},
      {u"FX2N", u"M8100", DATATYPE_DEFAULT, 8000, 12, 1 << 4},
      {u"FX2N", u"D100", DATATYPE_DEFAULT, 96, 8, 0},
      {u"FX0N", u"D100", DATATYPE_DEFAULT, 96, 8, 0},
      {u"FX0N", u"D101", DATATYPE_DEFAULT, 96, 10, 0},
      {u"FX2N", u"D8005", DATATYPE_DEFAULT, 8000, 10, 0},
      {u"FX2N", u"C205", DATATYPE_DEFAULT, 200, 20, 0},
      {u"FX2N", u"C208", DATATYPE_DEFAULT, 208, 0, 0},
      {u"FX0N", u"C240", DATATYPE_DEFAULT, 239, 4, 0},
      {u"FX Open", u"C5", DATATYPE_LONG, 0, 20, 0},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(std::string(p.text, p.text + std::char_traits<char16_t>::length(p.text)));
    int type = p.type;
    int access = -1;
    FxNetAddress address;
    // An assertion rather than an expectation: the fields compared below mean something only for
    // an accepted address, so a refusal ends the test here.
    ASSERT_EQ(CheckFxNetAddress(ModelOf(p.model), p.text, type, access, address), kFxNetValid);
    EXPECT_EQ(address.blockStart, p.blockStart);
    EXPECT_EQ(address.offset, p.offset);
    EXPECT_EQ(address.mask, p.mask);
    EXPECT_EQ(address.bitOffset, p.bitOffset);
  }
}

}  // namespace
}  // namespace nx::mitsubishi
