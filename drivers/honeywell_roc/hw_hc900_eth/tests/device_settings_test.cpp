/*
 * Checks that the device settings survive their two stored forms, the binary record and the XML
 * document, and that they know when tags must be generated again. Record builds the bytes of a
 * chosen version by hand, and Load feeds them to a settings object, whose values, saved bytes or
 * summary text are then compared. Each test builds its own objects, so none depends on another.
 * The values written differ from the defaults, so a field that was not read shows up as a
 * mismatch.
 */
#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::hc900 {
namespace {

using tables::records::Write;

// A record as a project of `version` holds it: the counts of tag generation from `loops` on,
// then (from version 1) the import files and flags, then (from version 2) the naming style.
std::vector<BYTE> Record(WORD version, std::int32_t loops, const std::vector<std::u16string>& files = {},
                         DWORD flags = 0, std::int32_t naming = kEnhancedNaming) {
  // The order of the writes is the format itself, so a field moved here shifts all that follow.
  // Later versions only append: a version 0 record ends after the eight segment counts.
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
  // Port 1502 comes first and the output coil block of 16 second; holding (40) precedes internal
  // (48), the reverse of their order in the summary text.
  for (const std::int32_t value : {1502, 16, 24, 40, 48}) Write<std::int32_t>(&file, value);
  for (const BYTE flag : {0, 1, 1}) Write<BYTE>(&file, flag);  // one-based no, first word low, mask writes
  Write<std::int32_t>(&file, loops);
  // The last of the three, 2, is the number of programmers.
  for (const std::int32_t value : {7, 9, 2}) Write<std::int32_t>(&file, value);
  // Each slot holds its own index, so a shifted or swapped slot is noticed: segments[7] is 7, and
  // programmer 2 has 1 segment.
  for (int i = 0; i < 8; ++i) Write<std::int32_t>(&file, i);
  if (version >= 1) {
    Write<WORD>(&file, 0);
    Write<WORD>(&file, 0);
    Write<std::int32_t>(&file, static_cast<std::int32_t>(files.size()));
    Write<std::int32_t>(&file, -1);
    for (const std::u16string& path : files) {
      Write<WORD>(&file, 0);
      Write<std::int16_t>(&file, 0);
      Write<WORD>(&file, 0);
      Write<BYTE>(&file, 0);
      WriteArchiveString(&file, CString(path.data(), static_cast<int>(path.size())));
    }
    Write<DWORD>(&file, flags);
  }
  // `naming` is dropped without notice for versions 0 and 1, so its default of enhanced has no
  // effect on them.
  if (version >= 2) Write<std::int32_t>(&file, naming);
  return file.Detach();
}

// Taking the bytes by value gives the file a writable buffer and leaves the caller's vector
// unchanged for a later comparison or a second load.
void Load(CHc900DeviceSettings& settings, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  settings.Load(&file);
}

std::string Summary(CHc900DeviceSettings& settings) {
  CString text;
  settings.GetSettingsText(text);
  // The explicit length keeps the whole text even if it held a zero character.
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

TEST(Hc900DeviceSettings, RecordsOfEveryVersionLoadAndTheCurrentOneSavesAsItLoads) {
  CHc900DeviceSettings v0(nullptr, nullptr);
  Load(v0, Record(0, 3));
  Hc900Settings s = v0.Get();
  EXPECT_EQ(s.port, 1502u);
  EXPECT_EQ(s.holdingBlock, 40u);
  EXPECT_EQ(s.internalBlock, 48u);
  EXPECT_FALSE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_TRUE(s.maskWrites);
  EXPECT_EQ(s.loops, 3);
  EXPECT_EQ(s.programmers, 2);
  EXPECT_EQ(s.segments[7], 7);
  // What an old record lacks gets a default: no files, descriptions shown and legacy naming. The
  // version 1 record below does carry flags, and their value of 0 turns descriptions off.
  EXPECT_TRUE(s.importFiles.empty());
  EXPECT_TRUE(s.DisplayDescriptions());
  EXPECT_EQ(s.namingStyle, kLegacyNaming);

  CHc900DeviceSettings v1(nullptr, nullptr);
  // The third path repeats the first and is dropped; the remaining two keep their order.
  Load(v1, Record(1, 3, {u"C:\\a.csv", u"C:\\b.csv", u"C:\\a.csv"}, 0));
  s = v1.Get();
  EXPECT_EQ(s.importFiles, (std::vector<std::u16string>{u"C:\\a.csv", u"C:\\b.csv"})) << "a file is listed once";
  EXPECT_FALSE(s.DisplayDescriptions());
  EXPECT_EQ(s.namingStyle, kLegacyNaming);

  const std::vector<BYTE> v2 = Record(2, 3, {u"C:\\a.csv"}, 1, kEnhancedNaming);
  CHc900DeviceSettings current(nullptr, nullptr);
  Load(current, v2);
  EXPECT_EQ(current.Get().namingStyle, kEnhancedNaming);
  CMemFile saved;
  current.Save(&saved);
  // Comparing whole records covers the fields that no other check names, the version word
  // included.
  EXPECT_EQ(saved.Detach(), v2);

  // Paths that differ only after a zero stay two files.
  const std::vector<std::u16string> zeros{std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3)};
  // The paths were built with an explicit length of 3, since a plain literal would end at the
  // zero. Loading, saving and loading again shows that neither the duplicate check nor the string
  // format stops there.
  CHc900DeviceSettings first(nullptr, nullptr);
  Load(first, Record(2, 0, zeros, 1));
  CMemFile again;
  first.Save(&again);
  CHc900DeviceSettings second(nullptr, nullptr);
  Load(second, again.Detach());
  EXPECT_EQ(second.Get().importFiles, zeros);
}

TEST(Hc900DeviceSettings, InUseALoadChangesOnlyThePortAndTheImportSettings) {
  kit::test::ModelDevice device(u"HC900");
  CHc900DeviceSettings settings(&device, nullptr);
  // With the device in use, the record's holding block of 40, loop count of 5 and one-based flag
  // must all be ignored, leaving 32, 0 and true. The XML load below keeps to the same split: port
  // 600 is taken, while block size 8 and 4 loops are not.
  device.AddRef();
  Load(settings, Record(2, 5, {u"C:\\a.csv"}, 0, kLegacyNaming));
  Hc900Settings s = settings.Get();
  EXPECT_EQ(s.port, 1502u);
  EXPECT_EQ(s.importFiles.size(), 1u);
  EXPECT_FALSE(s.DisplayDescriptions());
  EXPECT_EQ(s.holdingBlock, 32u);
  EXPECT_EQ(s.loops, 0);
  EXPECT_TRUE(s.zeroBased);

  kit::test::LoadDeviceXml(settings,
                           u"<CustomDeviceProperties><TCPIPPort>600</TCPIPPort></CustomDeviceProperties>"
                           u"<BlockSizes><Holding>8</Holding></BlockSizes>"
                           u"<TagGeneration><NumberOfLoops>4</NumberOfLoops></TagGeneration>");
  s = settings.Get();
  EXPECT_EQ(s.port, 600u);
  EXPECT_EQ(s.holdingBlock, 32u);
  EXPECT_EQ(s.loops, 0);
  EXPECT_TRUE(s.importFiles.empty()) << "a document without TagImport lists no files";
  device.Release();
}

TEST(Hc900DeviceSettings, ACopyThroughMemoryAsksForRegenerationOnlyWhenWhatGenerationUsesChanged) {
  CHc900DeviceSettings source(nullptr, nullptr);
  Load(source, Record(2, 4));
  CMemFile copy;
  source.Save(&copy);
  const std::vector<BYTE> bytes = copy.Detach();

  CHc900DeviceSettings same(nullptr, nullptr);
  Load(same, bytes);
  // Taking the request also clears it, and the check after the next load depends on that: a flag
  // left from the first load, when the loops went from 0 to 4, would hide whether the second one
  // set it.
  ASSERT_TRUE(same.TakeRegenerationRequest()) << "a new object's counts differ from the copy's";
  Load(same, bytes);
  EXPECT_FALSE(same.IsRegenerationPending()) << "the same counts again";

  Load(same, Record(2, 5));
  EXPECT_TRUE(same.IsRegenerationPending()) << "another loop count";
}

TEST(Hc900DeviceSettings, NoRegenerationIsPendingWhileAGenerationPageIsOpen) {
  CHc900DeviceSettings settings(nullptr, nullptr);
  settings.SetRegenerationPending(true);
  settings.BeginPageEdit();
  EXPECT_FALSE(settings.IsRegenerationPending());
  // The refused take must not consume the request, since the same request is expected once the
  // page edit has ended.
  EXPECT_FALSE(settings.TakeRegenerationRequest());
  settings.EndPageEdit();
  EXPECT_TRUE(settings.TakeRegenerationRequest());
  EXPECT_FALSE(settings.IsRegenerationPending());
}

TEST(Hc900DeviceSettings, TheXmlRoundTripsAndReadsItsAbsentPartsAsTheyAreDefined) {
  CHc900DeviceSettings settings(nullptr, nullptr);
  Load(settings, Record(2, 3, {u"C:\\a.csv", u"D:\\b.csv"}, 0, kEnhancedNaming));
  TempFolder dir;
  const kit::test::SavedSettings saved = kit::test::SaveAll(settings, dir);
  EXPECT_NE(saved.xml.find("<Segments Value=\"5\""), std::string::npos) << saved.xml;
  EXPECT_NE(saved.xml.find("<TagImportFiles FileName=\"D:\\b.csv\""), std::string::npos) << saved.xml;
  EXPECT_NE(saved.xml.find("<ImportTagNamingStyle>Enhanced</ImportTagNamingStyle>"), std::string::npos);

  CHc900DeviceSettings loaded(nullptr, nullptr);
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeRead, nullptr));
  ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  // Saving the loaded object again and comparing binary records checks all stored fields at once
  // instead of one by one.
  EXPECT_EQ(kit::test::SaveAll(loaded, dir).record, saved.record);

  // These three elements are mandatory, as the last part of this test shows, so they accompany the
  // document whose other parts are left out.
  const char16_t* own =
      u"<CustomDeviceProperties><FirstWordLow>true</FirstWordLow><ZeroBased>false</ZeroBased>"
      u"<HoldingRegMaskWrites>false</HoldingRegMaskWrites></CustomDeviceProperties>";
  kit::test::LoadDeviceXml(loaded, (std::u16string(own) + u"<BlockSizes><Input>64</Input></BlockSizes>"
                                                          u"<TagImport><TagImportFiles FileName=\"x.csv\"/>"
                                                          u"<TagImportFiles FileName=\"x.csv\"/></TagImport>"
                                                          u"<ImportTagNamingStyle>enhanced</ImportTagNamingStyle>")
                                       .c_str());
  const Hc900Settings s = loaded.Get();
  // `loaded` still held port 1502, 3 loops and two files from the round trip. Getting 502, 0 and
  // the one new file shows that absent parts go back to their defaults and do not keep earlier
  // values.
  EXPECT_EQ(s.port, 502u) << "no TCPIPPort";
  EXPECT_EQ(s.inputBlock, 64u);
  EXPECT_EQ(s.holdingBlock, 32u) << "a size missing from BlockSizes";
  EXPECT_EQ(s.loops, 0) << "no TagGeneration";
  EXPECT_EQ(s.segments[5], 0);
  EXPECT_EQ(s.importFiles, std::vector<std::u16string>{u"x.csv"});
  EXPECT_TRUE(s.DisplayDescriptions());
  EXPECT_EQ(s.namingStyle, kLegacyNaming) << "the style's name is compared exactly";

  CXmlFile missing;
  ASSERT_TRUE(
      missing.OpenFragment(u"<Device><CustomDeviceProperties><TCPIPPort>1</TCPIPPort>"
                           u"</CustomDeviceProperties></Device>"));
  EXPECT_FALSE(loaded.Load(&missing, missing.GetElement(nullptr, nullptr, u"Device", false), nullptr))
      << "the word order, addressing and mask writes are required";
}

TEST(Hc900DeviceSettings, TheSummaryListsPortWordOrderBlocksCountsProgrammersAndImportFiles) {
  CHc900DeviceSettings settings(nullptr, nullptr);
  Load(settings, Record(2, 3, {u"C:\\a.csv"}, 1, kEnhancedNaming));
  const std::string summary = Summary(settings);
  // Most entries only have to occur somewhere in the text; those spanning several lines also fix
  // what follows what. Programmer 2 shows segments[1], which is 1, and the import section comes
  // straight after it, so the six unused slots are not listed. The blank line between them is the
  // leading \r\n of the file count text.
  for (const char* line :
       {"Port Number: 1502", "First word low in 32 bit data types", "Output Coil Block Size: 16",
        "Internal Register Block Size: 48\r\nHolding Register Block Size: 40", "Number of loops: 3",
        "Number of Set Point Programmers: 2", "Number of segments for SP Programmer 2: 1\r\n\r\nNumber of tag import",
        "  File 1: 'C:\\a.csv'", "Display imported tag descriptions", "Import tag naming: Enhanced"}) {
    EXPECT_NE(summary.find(line), std::string::npos) << line << " in\n" << summary;
  }
}

}  // namespace
}  // namespace nx::hc900
