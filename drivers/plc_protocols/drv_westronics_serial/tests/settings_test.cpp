/*
 * Checks that a stored settings record survives a load and a save unchanged, and that block sizes
 * out of range are corrected on load. A helper writes a record field by field into a memory file.
 * The test feeds those bytes to a settings object and compares what it reports and saves.
 */
#include "drivers/plc_protocols/drv_westronics_serial/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::westronics_serial {
namespace {

using tables::records::Write;

// A record: the custom-property header, then output, input, holding and internal sizes and the
// float format.
std::vector<BYTE> Record(std::int32_t output, std::int32_t input, std::int32_t holding, std::int32_t internal,
                         bool oneBy32) {
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 0);
  Write<std::int32_t>(&file, output);
  Write<std::int32_t>(&file, input);
  Write<std::int32_t>(&file, holding);
  Write<std::int32_t>(&file, internal);
  Write<BYTE>(&file, oneBy32 ? 1 : 0);
  return file.Detach();
}

TEST(WestronicsSerialSettings, TheRecordLoadsAndSavesByteForByteAndSizesAreKeptInRange) {
  CWestronicsSerialSettings settings(nullptr, nullptr);
  std::vector<BYTE> record = Record(64, 16, 10, 5, false);
  // Two header words make the 4 bytes; four 32-bit sizes and the one-byte float flag make the 17.
  ASSERT_EQ(record.size(), 4u + 17u);
  {
    CMemFile file(record.data(), static_cast<UINT>(record.size()));
    settings.Load(&file);
  }
  const SerialSettings s = settings.Get();
  EXPECT_EQ(s.outputBlock, 64u);
  EXPECT_EQ(s.inputBlock, 16u);
  EXPECT_EQ(s.holdingBlock, 10u);
  EXPECT_EQ(s.internalBlock, 5u);
  EXPECT_FALSE(s.oneBy32);
  CMemFile saved;
  settings.Save(&saved);
  // The whole record is compared, so the header words and field order must come back too, not just
  // the values.
  EXPECT_EQ(saved.Detach(), record);

  // Sizes outside the pages' ranges come in as the nearest the pages store.
  std::vector<BYTE> wide = Record(13, 801, 100, 0, true);
  CMemFile file(wide.data(), static_cast<UINT>(wide.size()));
  settings.Load(&file);
  // Here 13 drops to 8, 801 to 800 and 100 to 56, while 0 is raised to 1.
  EXPECT_EQ(settings.Get().outputBlock, 8u);
  EXPECT_EQ(settings.Get().inputBlock, 800u);
  EXPECT_EQ(settings.Get().holdingBlock, 56u);
  EXPECT_EQ(settings.Get().internalBlock, 1u);
  CString text;
  settings.GetSettingsText(text);
  // The summary lists internal before holding, the reverse of their order in the record.
  const std::string summary = text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  EXPECT_NE(summary.find("Output Coil Block Size: 8\r\nInput Coil Block Size: 800\r\nInternal Register Block Size: "
                         "1\r\nHolding Register Block Size: 56"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Use 1x32 floating point format"), std::string::npos) << summary;
}

}  // namespace
}  // namespace nx::westronics_serial
