// The browser-database import from small files: a file of headers alone, a record of the device
// becoming its tag, another target's records left out with one message, read-and-clear items and
// arrays too large refused with theirs, a repeated address taken once, a record short of its
// address field.
#include "drivers/plc_protocols/drv_opto22_tcp/bdb_import.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"

namespace nx::opto22 {
namespace {

constexpr std::array<std::uint32_t, 4> kDevice{10, 0, 0, 5};

// Nine lines come before the first record, and they count in the record numbers that notes report.
std::string Headers() {
  std::string text;
  for (int i = 1; i <= 9; ++i) text += "header " + std::to_string(i) + "\r\n";
  return text;
}

// The address is the seventh field, after six fillers, and stands in quotes.
std::string Record(const std::string& address) { return "a,b,c,d,e,f,\"" + address + "\",g\r\n"; }

struct Imported {
  std::vector<ImportNote> notes;
  std::vector<GeneratedTagEntry> tags;
  std::size_t Count(UINT id) const {
    return static_cast<std::size_t>(
        std::count_if(notes.begin(), notes.end(), [&](const ImportNote& n) { return n.id == id; }));
  }
};

// Runs one import into a container of its own and copies the tags out, since the container ends
// with this call.
Imported Import(const std::string& contents) {
  CTagDatabaseContainer container(16);
  kit::TagBuilder builder(container);
  Imported imported;
  imported.notes = ImportRecords(contents, kDevice, builder);
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    imported.tags.push_back(entry);
  }
  return imported;
}

TEST(OptoImport, AFileOfHeadersAloneImportsNothing) {
  const Imported imported = Import(Headers());
  EXPECT_TRUE(imported.tags.empty());
  EXPECT_EQ(imported.Count(strings::kNothingImported), 1u);
}

// The tag's name drops the bracketed target and turns the dot into an underscore, so
// I32;VALUE.5;Flags is named I32;VALUE_5;Flags. The address keeps its target.
TEST(OptoImport, RecordsOfTheDeviceBecomeTags) {
  const Imported imported = Import(Headers() + Record("[MMIO|IP|TCP:10.0.0.5:2001]EU[3]") +
                                   Record("[CONT|IP|TCP:10.0.0.5:22001]I32;VALUE.5;Flags") + "\r\n" +
                                   Record("[MMIO|IP|TCP:10.0.0.5:2001]EU[4]"));
  // EU[4] comes after the empty line and must not appear.
  ASSERT_EQ(imported.tags.size(), 2u) << "the empty line ends the records";
  EXPECT_EQ(imported.tags[0].name, CString(u"EU[3]"));
  EXPECT_EQ(imported.tags[0].address, CString(u"[MMIO|IP|TCP:10.0.0.5:2001]EU[3]"));
  EXPECT_EQ(imported.tags[0].dataType, DATATYPE_FLOAT);
  EXPECT_EQ(imported.tags[0].scanRate, 100u);
  EXPECT_EQ(imported.tags[0].access, 1u);
  EXPECT_EQ(imported.tags[1].name, CString(u"I32;VALUE_5;Flags"));
  EXPECT_EQ(imported.tags[1].dataType, DATATYPE_BOOLEAN);
  EXPECT_TRUE(imported.notes.empty());
}

// Each record meets a different rule, and the notes are counted by ID. SP_FLOAT[0-300] has too
// many elements, while STATE takes no arrays at all.
TEST(OptoImport, RecordsTheDriverCannotTakeAreLeftOut) {
  const Imported imported =
      Import(Headers() + Record("[MMIO|IP|TCP:10.0.0.6:2001]EU[3]") + Record("[MMIO|IP|TCP:10.0.0.7:2001]EU[4]") +
             Record("[MMIO|IP|TCP:10.0.0.5:2001]COUNTERDATA_READCLEAR[1]") +
             Record("[MMIO|IP|TCP:10.0.0.5:2001]SP_FLOAT[0-300]") + Record("[MMIO|IP|TCP:10.0.0.5:2001]STATE[0-3]") +
             Record("[MMIO|IP|TCP:10.0.0.5:2001]EU[1]") + Record("[MMIO|IP|TCP:10.0.0.5:2001]EU[1]") + "a,b,c\r\n");
  EXPECT_EQ(imported.Count(strings::kOtherTargets), 1u);
  EXPECT_EQ(imported.Count(strings::kReadClearSkipped), 1u);
  EXPECT_EQ(imported.Count(strings::kArraySizeSkipped), 1u);
  EXPECT_EQ(imported.Count(strings::kArraysSkipped), 1u);
  ASSERT_EQ(imported.Count(strings::kImportFieldError), 1u);
  const auto field = std::find_if(imported.notes.begin(), imported.notes.end(),
                                  [](const ImportNote& n) { return n.id == strings::kImportFieldError; });
  // Nine headers and seven records come first, so the short line is number 17. It holds three
  // fields, a, b and c, so the fourth is the first one missing.
  EXPECT_EQ(field->record, 17);
  EXPECT_EQ(field->field, 4);
  ASSERT_EQ(imported.tags.size(), 1u) << "a repeated address is imported once";
  // One tag was made, so the note for an empty import must not appear, whatever else was skipped.
  EXPECT_EQ(imported.Count(strings::kNothingImported), 0u);
}

}  // namespace
}  // namespace nx::opto22
