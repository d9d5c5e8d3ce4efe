// The tag import from small export files: the node found by its exact name, every other alias
// taken, the names and item paths refused with their messages, files that are no export or
// cannot be read, and the system tags the settings ask for with or without a file.
#include "drivers/plc_protocols/drv_triconex_tcp/alias_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"
#include "drivers/plc_protocols/drv_triconex_tcp/system_tags.h"
#include "tests/support/temp_folder.h"

namespace nx::triconex {
namespace {

struct Alias {
  std::string name;
  std::string path;
};

std::string Export(const std::vector<std::pair<std::string, std::vector<Alias>>>& nodes) {
  std::string text = "<?xml version=\"1.0\"?>\n<Matrikon.OPC.Tcnx><PSTAliasGroup name=\"root\">";
  for (const auto& [node, aliases] : nodes) {
    text += "<PSTAliasGroup name=\"" + node + "\">";
    for (const Alias& a : aliases) text += "<PSTAlias name=\"" + a.name + "\" itemPath=\"" + a.path + "\"/>";
    text += "</PSTAliasGroup>";
  }
  return text + "</PSTAliasGroup></Matrikon.OPC.Tcnx>";
}

struct Generated {
  std::vector<ImportNote> notes;
  std::vector<GeneratedTagEntry> tags;
};

Generated Collect(CTagDatabaseContainer& container, std::vector<ImportNote> notes) {
  Generated generated{std::move(notes), {}};
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    generated.tags.push_back(entry);
  }
  return generated;
}

Generated ImportText(const std::string& text, const std::u16string& node) {
  CTagDatabaseContainer container(16);
  kit::TagBuilder builder(container);
  std::vector<ImportNote> notes;
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenBytes(text, nullptr));
  ImportAliases(xml, u"export.xml", node, builder, notes);
  return Collect(container, std::move(notes));
}

GenerationRequest Request(std::u16string file, std::u16string node, bool deviceTags, bool driverTags,
                          Model model = Model::Tricon) {
  GenerationRequest request;
  request.file = std::move(file);
  request.node = std::move(node);
  request.deviceSystemTags = deviceTags;
  request.driverSystemTags = driverTags;
  request.model = model;
  return request;
}

Generated Generate(const GenerationRequest& request) {
  CTagDatabaseContainer container(16);
  kit::TagBuilder builder(container);
  std::vector<ImportNote> notes = GenerateTags(request, builder);
  return Collect(container, std::move(notes));
}

TEST(TriconexImport, OnlyTheOddAliasesOfTheNamedNodeBecomeTags) {
  std::vector<Alias> six;
  for (int i = 1; i <= 6; ++i) six.push_back({"A" + std::to_string(i), "X:12:000" + std::to_string(i)});
  const Generated generated = ImportText(Export({{"NODE1", {{"Other", "X:0:0001"}}}, {"NODE2", six}}), u"NODE2");
  EXPECT_TRUE(generated.notes.empty());
  ASSERT_EQ(generated.tags.size(), 3u);
  EXPECT_EQ(generated.tags[0].name, CString(u"A1"));
  EXPECT_EQ(generated.tags[1].name, CString(u"A3"));
  EXPECT_EQ(generated.tags[2].name, CString(u"A5"));
  EXPECT_EQ(generated.tags[2].address, CString(u"12:0005"));
  EXPECT_EQ(generated.tags[2].groupPath, CString());
  EXPECT_EQ(generated.tags[2].description, CString());
  EXPECT_EQ(generated.tags[2].dataType, DATATYPE_FLOAT);
  EXPECT_EQ(generated.tags[2].access, 1u);
  EXPECT_EQ(generated.tags[2].scanRate, 100u);
  EXPECT_EQ(generated.tags[2].scalingType, 0u);
  EXPECT_EQ(generated.tags[2].scaledDataType, DATATYPE_DOUBLE);
}

TEST(TriconexImport, NodeNamesAreComparedExactly) {
  const Generated generated = ImportText(Export({{"NODE1", {}}, {"NODE2", {{"A", "X:0:0001"}}}}), u"node2");
  EXPECT_TRUE(generated.tags.empty());
  EXPECT_EQ(generated.notes, (std::vector<ImportNote>{{strings::kImportNodeNotFound, u"node2"}}));
}

TEST(TriconexImport, EachBadAliasIsSkippedWithItsMessage) {
  struct Case {
    const char* name;
    const char* path;
    UINT error;  // 0: imported
    const WCHAR* address;
  };
  const Case cases[] = {
      {"1_ABC", "X:12:0001", 0, u"12:0001"},
      {"_ABC", "X:12:0001", strings::kImportBadName, nullptr},
      {"A-B", "X:12:0001", strings::kImportBadName, nullptr},
      {"", "X:12:0001", strings::kImportBadName, nullptr},
      {"B", "X:13:0001", strings::kImportBadBin, nullptr},
      {"C", "X:4:1000", strings::kImportBadOffset, nullptr},
      {"D", "X:4:0010 more", strings::kImportBadItemPath, nullptr},
      {"E", "X:4:0010  ", 0, u"04:0010"},
      {"F", "a:b:4:0010", strings::kImportBadItemPath, nullptr},
      {"G", "4:0010", strings::kImportBadItemPath, nullptr},
      {"H", "X:123:0001", strings::kImportBadItemPath, nullptr},
      {"I", "X:4:10000", strings::kImportBadItemPath, nullptr},
      {"J", "X:4:", strings::kImportBadItemPath, nullptr},
      {"K", "Tricon:8:5998", 0, u"08:5998"},
  };
  for (const Case& c : cases) {
    // The case is the first alias and the second, a valid one, is skipped as every second is.
    const Generated generated = ImportText(Export({{"N", {{c.name, c.path}, {"Skipped", "X:0:0001"}}}}), u"N");
    SCOPED_TRACE(std::string(c.name) + " " + c.path);
    if (c.error == 0) {
      ASSERT_EQ(generated.tags.size(), 1u);
      EXPECT_EQ(generated.tags[0].address, CString(c.address));
      EXPECT_TRUE(generated.notes.empty());
    } else {
      EXPECT_TRUE(generated.tags.empty());
      ASSERT_EQ(generated.notes.size(), 1u);
      EXPECT_EQ(generated.notes[0].id, c.error);
      const std::string named = c.error == strings::kImportBadName ? c.name : c.path;
      EXPECT_EQ(generated.notes[0].text, std::u16string(named.begin(), named.end()));
    }
  }
}

TEST(TriconexImport, AFileOfAnotherShapeIsRefusedWithItsName) {
  const char* const shapes[] = {
      "<Other><PSTAliasGroup><PSTAliasGroup name=\"N\"/></PSTAliasGroup></Other>",
      "<Matrikon.OPC.Tcnx><PSTAlias name=\"A\" itemPath=\"X:0:0001\"/></Matrikon.OPC.Tcnx>",
      "<Matrikon.OPC.Tcnx><PSTAliasGroup name=\"N\"/></Matrikon.OPC.Tcnx>",
  };
  for (const char* shape : shapes) {
    const Generated generated = ImportText(shape, u"N");
    EXPECT_EQ(generated.notes, (std::vector<ImportNote>{{strings::kImportBadFormat, u"export.xml"}})) << shape;
    EXPECT_TRUE(generated.tags.empty());
  }
}

TEST(TriconexGeneration, TheSettingsSayWhatIsGenerated) {
  EXPECT_EQ(Generate(Request(u"", u"TRINODE", false, false)).notes,
            (std::vector<ImportNote>{{strings::kImportNothingAsked, {}}}));
  const Generated noNode = Generate(Request(u"export.xml", u"", false, true));
  EXPECT_EQ(noNode.notes, (std::vector<ImportNote>{{strings::kImportNoNode, {}}}));
  EXPECT_TRUE(noNode.tags.empty());

  const Generated driver = Generate(Request(u"", u"TRINODE", false, true));
  EXPECT_TRUE(driver.notes.empty());
  ASSERT_EQ(driver.tags.size(), 4u);
  EXPECT_EQ(driver.tags[0].groupPath, CString(u"DriverSystem"));
  EXPECT_EQ(driver.tags[0].name, CString(u"PrimaryNetworkError"));
  EXPECT_EQ(driver.tags[0].address, CString(u"PrimaryNetworkError"));
  EXPECT_EQ(driver.tags[3].name, CString(u"UpdatesFromSecondary"));
  EXPECT_EQ(driver.tags[3].description, CString(u"TRUE if driver is processing data updates from secondary network"));
  EXPECT_EQ(driver.tags[3].dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(driver.tags[3].access, 0u);

  const Generated device = Generate(Request(u"", u"TRINODE", true, false));
  ASSERT_EQ(device.tags.size(), static_cast<std::size_t>(kDeviceSystemTagCount));
  EXPECT_EQ(device.tags[0].groupPath, CString(u"TriconSystem\\Calendar"));
  EXPECT_EQ(device.tags[0].name, CString(u"Day"));
  EXPECT_EQ(device.tags[0].address, CString(u"09:0003"));
  EXPECT_EQ(device.tags[0].dataType, DATATYPE_DWORD);
  EXPECT_EQ(device.tags[10].groupPath, CString(u"TriconSystem\\Chassis01"));
  EXPECT_EQ(device.tags[10].name, CString(u"PSLower"));
  bool found = false;
  for (const GeneratedTagEntry& tag : device.tags) {
    if (tag.groupPath == CString(u"TriconSystem\\Chassis01\\Slot03") && tag.name == CString(u"Pass")) {
      EXPECT_EQ(tag.address, CString(u"08:0418"));
      EXPECT_EQ(tag.description, CString(u"Board Pass"));
      EXPECT_EQ(tag.access, 0u);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(Generate(Request(u"", u"TRINODE", true, false, Model::Trident)).tags.empty())
      << "a Trident has no bins 8 and 9";
}

TEST(TriconexGeneration, AFileIsReadAndOneThatCannotBeStillLetsTheSystemTagsCome) {
  TempFolder folder;
  folder.WriteAll("export.xml", Export({{"TRINODE", {{"Level", "X:7:0002"}}}}));
  const Generated read = Generate(Request(folder.Wide("export.xml"), u"TRINODE", false, true));
  EXPECT_TRUE(read.notes.empty());
  ASSERT_EQ(read.tags.size(), 5u);
  EXPECT_EQ(read.tags[0].name, CString(u"Level"));
  EXPECT_EQ(read.tags[0].address, CString(u"07:0002"));

  folder.WriteAll("broken.xml", "<Matrikon.OPC.Tcnx><PSTAliasGroup>");
  for (const char* name : {"missing.xml", "broken.xml"}) {
    const std::u16string file = folder.Wide(name);
    const Generated unread = Generate(Request(file, u"TRINODE", false, true));
    EXPECT_EQ(unread.notes, (std::vector<ImportNote>{{strings::kImportOpenFailed, file}})) << name;
    EXPECT_EQ(unread.tags.size(), 4u);
  }
}

}  // namespace
}  // namespace nx::triconex
