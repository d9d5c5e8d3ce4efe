/*
 * Runs small symbol files, written as XML text, through ReadSymbolFile and compares the offline
 * model that results with values worked out by hand. Shared texts for data types and symbols are
 * combined with each other or with broken variants, and ReadText wraps them in the root element,
 * reads them and returns the outcome. The reader takes the data types before the symbols, since
 * symbols are linked to types already in the model. The last test goes through the device settings
 * instead, with real files, to check who keeps a model alive and when its generation number rises.
 */
#include "drivers/twincat_optilogic/adsdrv/symbols/tpy_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::adsdrv {
namespace {

// Between them the entries cover each way a type can turn out: ST_MOTOR has SubItems and becomes a
// structure, the two with ArrayInfo become arrays, and E_MODE has neither and leaves no record.
// AXIS has no BitOffs on purpose, which is accepted for a member of structure type.
constexpr const char16_t* kDataTypes =
    uR"(<DataTypes>
  <DataType><Name Decoration="1A2B3C4D">ST_MOTOR</Name><BitSize>100</BitSize>
    <SubItem><Name>SPEED</Name><Type>INT</Type><Comment>rpm</Comment><BitOffs>0</BitOffs></SubItem>
    <SubItem><Name>TEXT</Name><Type Decoration="00000001">STRING(20)</Type><BitOffs>16</BitOffs></SubItem>
    <SubItem><Name>AXIS</Name><Type Decoration="22222222">ST_AXIS</Type>
      <Properties><Property><Name>OPC</Name><Value>1</Value></Property></Properties></SubItem>
    <SubItem><Name>VALS</Name><Type Decoration="33333333">ARRAY [1..3] OF INT</Type><BitOffs>200</BitOffs><BitSize>48</BitSize></SubItem>
  </DataType>
  <DataType><Name Decoration="33333333">ARRAY [1..3,0..1] OF INT</Name><BitSize>96</BitSize><Type>INT</Type>
    <ArrayInfo><LBound>1</LBound><Elements>3</Elements></ArrayInfo>
    <ArrayInfo><LBound>0</LBound><Elements>2</Elements></ArrayInfo></DataType>
  <DataType><Name Decoration="44444444">ARRAY [0..4] OF STRING(20)</Name><BitSize>840</BitSize><Type>STRING(20)</Type>
    <ArrayInfo><LBound>0</LBound><Elements>5</Elements></ArrayInfo></DataType>
  <DataType><Name>E_MODE</Name><BitSize>16</BitSize></DataType>
</DataTypes>)";

// START and FLAG share offset 13 but differ in group: in 61473 the offset counts bits, in 61472
// bytes. The type of MAIN.P has a decoration that no data type carries, so it must stay without a
// link.
constexpr const char16_t* kSymbols =
    uR"(<Symbols>
  <Symbol><Name>MAIN.START</Name><Type>BOOL</Type><IGroup>61473</IGroup><IOffset>13</IOffset><BitSize>1</BitSize></Symbol>
  <Symbol><Name>MAIN.FLAG</Name><Type>BOOL</Type><IGroup>61472</IGroup><IOffset>13</IOffset><BitSize>12</BitSize>
    <Comment>a flag</Comment>
    <Properties><Property><Name>OPC_PROP [0005]</Name><Value>2</Value></Property>
      <Property><Name>OPC</Name><Value>1</Value></Property></Properties></Symbol>
  <Symbol><Name>MAIN.MOTOR</Name><Type Decoration="1A2B3C4D">ST_MOTOR</Type><IGroup>16448</IGroup><IOffset>100</IOffset><BitSize>100</BitSize></Symbol>
  <Symbol><Name>.GRID</Name><Type Decoration="33333333">ARRAY [1..3,0..1] OF INT</Type><IGroup>16448</IGroup><IOffset>200</IOffset><BitSize>96</BitSize></Symbol>
  <Symbol><Name>MAIN.P</Name><Type Decoration="99999999" Pointer="true">ST_GONE</Type><IGroup>16448</IGroup><IOffset>300</IOffset><BitSize>32</BitSize></Symbol>
</Symbols>)";

// The outcome of one read, with the message in UTF-8 so that it can be compared with plain strings
// and printed by the test framework.
struct Read {
  bool ok = false;
  std::string error;
};

// The model belongs to the caller and is filled even when the read fails, which lets tests look at
// what was read before the error.
Read ReadText(const std::u16string& body, OfflineSymbolModel& model, std::u16string_view filter = u"") {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<PlcProjectInfo>" + body + u"</PlcProjectInfo>").c_str()));
  CString error;
  Read read;
  read.ok = ReadSymbolFile(xml, filter, model, error);
  read.error = nx::text::Utf16ToUtf8(ViewOf(error));
  // This holds for failed reads as well, since the tests with missing elements come through here
  // too.
  EXPECT_FALSE(xml.IsOpen()) << "the document is closed afterwards";
  return read;
}

TEST(TpyReader, ReadsTypesAndSymbolsWithTheirOffsetsBitsAndTypes) {
  OfflineSymbolModel model;
  const Read read = ReadText(std::u16string(kDataTypes) + kSymbols, model);
  ASSERT_TRUE(read.ok) << read.error;

  // Four data types were given, but only the one with SubItems counts as a structure.
  ASSERT_EQ(model.structTypes.size(), 1U);
  const TpyStructType& motor = model.structTypes[0];
  // The key is the decoration followed directly by the name, so types of the same name with
  // different decorations stay apart.
  EXPECT_EQ(std::u16string(motor.typeKey), u"1A2B3C4DST_MOTOR");
  // Bits are divided by 8 and the rest is dropped: 100 / 8 gives 12, not 13.
  EXPECT_EQ(motor.size, 12);
  ASSERT_EQ(motor.basicMembers.size(), 2U) << "INT and a decorated STRING are basic";
  EXPECT_EQ(motor.basicMembers[1].offset, 2);
  EXPECT_EQ(std::u16string(motor.basicMembers[0].comment), u"rpm");
  ASSERT_EQ(motor.structMembers.size(), 1U);
  EXPECT_EQ(std::u16string(motor.structMembers[0].typeKey), u"22222222ST_AXIS");
  EXPECT_EQ(motor.structMembers[0].properties.size(), 1U);
  EXPECT_EQ(motor.structMembers[0].offset, -1) << "its SubItem gives no BitOffs";
  ASSERT_EQ(motor.arrayMembers.size(), 1U);
  // Offsets and sizes of members are turned from bits into bytes: 200 / 8 = 25 and 48 / 8 = 6.
  EXPECT_EQ(motor.arrayMembers[0].offset, 25);
  EXPECT_EQ(motor.arrayMembers[0].size, 6);

  ASSERT_EQ(model.arrayTypes.size(), 2U);
  const TpyArrayType& grid = model.arrayTypes[0];
  EXPECT_EQ(grid.lowerBound[0], 1);
  EXPECT_EQ(grid.lowerBound[1], 0);
  // A dimension the array does not have gets lower bound -1 and 1 element. The product of all the
  // element counts is therefore still right: 3 * 2 * 1 = 6 INTs, the 96 bits of the entry.
  EXPECT_EQ(grid.lowerBound[2], -1);
  EXPECT_EQ(grid.elements[0], 3);
  EXPECT_EQ(grid.elements[1], 2);
  EXPECT_EQ(grid.elements[2], 1);
  // Elements that are not strings have length 1. For STRING(20) the number is taken from the
  // type's name.
  EXPECT_EQ(grid.stringLength, 1);
  EXPECT_EQ(model.arrayTypes[1].stringLength, 20);

  ASSERT_EQ(model.symbols.size(), 5U);
  const TpySymbol& start = model.symbols[0];
  // Bit offset 13 is byte 13 / 8 = 1, bit 13 % 8 = 5.
  EXPECT_EQ(start.indexOffset, 1);
  EXPECT_EQ(start.bitNumber, 5);
  EXPECT_EQ(start.size, 1);
  EXPECT_EQ(start.opcMarked, 0) << "a symbol without properties is not marked";
  const TpySymbol& flag = model.symbols[1];
  EXPECT_EQ(flag.indexOffset, 13);
  // -1 means that the symbol is addressed by whole bytes and has no bit number.
  EXPECT_EQ(flag.bitNumber, -1);
  EXPECT_EQ(flag.size, 1) << "12 bits are one byte";
  EXPECT_EQ(flag.access, kOpcWriteOnly) << "the space in the property's name is removed";
  EXPECT_EQ(flag.opcMarked, 1);
  EXPECT_EQ(std::u16string(flag.comment), u"a flag");
  // The link is the address of the record inside the same model, not a copy, so it is valid only
  // as long as that model lives.
  EXPECT_EQ(model.symbols[2].structType, &motor);
  EXPECT_EQ(model.symbols[3].arrayType, &grid);
  EXPECT_EQ(std::u16string(model.symbols[3].name), u".GRID");
  const TpySymbol& pointer = model.symbols[4];
  // A type that cannot be found is no error: the read succeeds and both links stay null.
  EXPECT_EQ(pointer.structType, nullptr);
  EXPECT_EQ(pointer.arrayType, nullptr);
  EXPECT_EQ(std::u16string(pointer.pointer), u"true");
}

TEST(TpyReader, TheFilterStringDecidesTheOpcMark) {
  OfflineSymbolModel model;
  const std::u16string symbols =
      uR"(<Symbols><Symbol><Name>MAIN.A</Name><Type>INT</Type><IGroup>16448</IGroup><IOffset>0</IOffset>
    <BitSize>16</BitSize><Properties><Property><Name>OPC</Name><Value>1</Value></Property>
    <Property><Name>OPC_FILTER</Name><Value>Line1</Value></Property></Properties></Symbol></Symbols>)";
  // The property says Line1 and the filter LINE1, so the comparison ignores case.
  ASSERT_TRUE(ReadText(std::u16string(kDataTypes) + symbols, model, u"LINE1").ok);
  EXPECT_EQ(model.symbols[0].opcMarked, 1);
  OfflineSymbolModel other;
  ASSERT_TRUE(ReadText(std::u16string(kDataTypes) + symbols, other, u"LINE2").ok);
  // With another filter the symbol is still in the model, but its own OPC property no longer marks
  // it.
  EXPECT_EQ(other.symbols[0].opcMarked, 0);
}

TEST(TpyReader, AMissingElementIsNamedAndWhatWasReadStays) {
  // Besides the element that the message must name, each case states how many records the model
  // holds after the failure.
  struct Case {
    const char* name;
    std::u16string body;
    const char* missing;
    std::size_t structTypes;
    std::size_t symbols;
  };
  // MAIN.A fails for want of its group, so MAIN.B is never reached. Both records exist all the
  // same, because they are created before any of them is filled.
  const std::u16string symbolWithoutGroup =
      u"<Symbols><Symbol><Name>MAIN.A</Name><Type>INT</Type><IOffset>0</IOffset><BitSize>16</BitSize></Symbol>"
      u"<Symbol><Name>MAIN.B</Name></Symbol></Symbols>";
  // Without DataTypes the count of symbols is 0 although the symbols are complete: the read stops
  // before it gets to them. A structure that lacks a size or a member offset still leaves its
  // record behind.
  const Case cases[] = {
      {"no Symbols", kDataTypes, "Symbols", 1, 0},
      {"no Symbol", std::u16string(kDataTypes) + u"<Symbols/>", "Symbol", 1, 0},
      {"no DataTypes", kSymbols, "DataTypes", 0, 0},
      {"no DataType", std::u16string(u"<DataTypes/>") + kSymbols, "DataType", 0, 0},
      {"no IGroup", std::u16string(kDataTypes) + symbolWithoutGroup, "IGroup", 1, 2},
      {"a structure without BitSize",
       u"<DataTypes><DataType><Name>S</Name><SubItem><Name>A</Name><Type>INT</Type></SubItem></DataType></DataTypes>",
       "BitSize", 1, 0},
      {"a member without BitOffs",
       u"<DataTypes><DataType><Name>S</Name><BitSize>8</BitSize><SubItem><Name>A</Name><Type>INT</Type></SubItem>"
       u"</DataType></DataTypes>",
       "BitOffs", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfflineSymbolModel model;
    const Read read = ReadText(c.body, model);
    EXPECT_FALSE(read.ok);
    // The element is named without its path, so IGroup reads the same whichever symbol lacks it.
    EXPECT_EQ(read.error, std::string("Missing expected XML Element '") + c.missing + "'.  Request invalid.");
    EXPECT_EQ(model.structTypes.size(), c.structTypes);
    ASSERT_EQ(model.symbols.size(), c.symbols);
    if (c.symbols == 2) {
      EXPECT_EQ(std::u16string(model.symbols[1].name), u"");
      // The default is 1, while a symbol that was read and has no properties ends with 0. The mark
      // of an unfilled record therefore says nothing about the file.
      EXPECT_EQ(model.symbols[1].opcMarked, 1) << "a record not reached keeps its defaults";
    }
  }
}

TEST(TpyReader, TheSettingsHoldTheModelForItsReadersAcrossAClear) {
  TempFolder dir;
  nx::kit::test::ModelDevice device(u"BC/BX Controller");
  CAdsDeviceSettings settings(&device);
  CString reason;
  // The path is set before the file exists, so the first reload fails on opening it and the
  // second, after the broken text is written, on parsing it.
  settings.SetSymbolFile(dir.Wide("line.tpy").c_str());
  EXPECT_FALSE(settings.ReloadSymbolFile(reason));
  EXPECT_EQ(nx::text::Utf16ToUtf8(ViewOf(reason)),
            "Unable to open file: '" + nx::text::Utf16ToUtf8(ViewOf(settings.GetSymbolFile())) + "'");
  dir.WriteAll("line.tpy", "<PlcProjectInfo><DataTypes>");
  EXPECT_FALSE(settings.ReloadSymbolFile(reason));
  // rfind from position 0 tests for a prefix. The parser's own description follows and is left
  // open.
  EXPECT_EQ(std::u16string(reason).rfind(u"XML parse error occurred.  Description = '", 0), 0U);
  EXPECT_EQ(settings.GetModel(), nullptr);

  dir.WriteAll("line.tpy", nx::text::Utf16ToUtf8(u"<PlcProjectInfo>" + std::u16string(kDataTypes) + kSymbols +
                                                 u"</PlcProjectInfo>"));
  ASSERT_TRUE(settings.ReloadSymbolFile(reason));
  // The two failed reloads did not count: the generation rises only when a model has been read.
  EXPECT_EQ(settings.GetModelGeneration(), 1U);
  EXPECT_EQ(settings.GetSymbolCount(), 5U);
  // Holding the shared pointer is what keeps the model, with the type records its symbols point
  // into, alive after the settings let go of it.
  const std::shared_ptr<const OfflineSymbolModel> held = settings.GetModel();
  settings.ClearSymbols();
  EXPECT_EQ(settings.GetModel(), nullptr);
  EXPECT_EQ(held->symbols[2].structType->name, CString(u"ST_MOTOR")) << "a reader's model outlives the clear";

  // Copied while the settings have no model, then the original is loaded again. The copy staying
  // empty shows that the two do not share one.
  CAdsDeviceSettings copy(&device, &settings);
  ASSERT_TRUE(settings.ReloadSymbolFile(reason));
  EXPECT_EQ(copy.GetModel(), nullptr) << "a copy has a model of its own";
  // One more successful reload makes 2, so clearing the symbols did not raise the number.
  EXPECT_EQ(settings.GetModelGeneration(), 2U);
}

}  // namespace
}  // namespace nx::adsdrv
