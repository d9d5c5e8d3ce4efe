// Records of CSV export files, and the section of one device read from a whole file.
#include "drivers/bacnet/drv_bacnet_ip/csv_import.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::bacnet {
namespace {

TEST(BacnetCsvRecords, LinesParseIntoTheirRecordsOrTheirFailures) {
  // Two columns serve two kinds of record: a property line fills them with property number and
  // access, a device or object line with type and instance. `text` is the name with its spaces
  // removed.
  struct Case {
    std::u16string line;
    CsvParse result;
    CsvRecordKind kind;
    std::int32_t typeOrProperty;
    std::uint32_t instanceOrAccess;
    std::u16string text;
  };
  // A name of 129 characters is too long in front of a colon, without one, and as an object type.
  const std::u16string longName(129, u'a');
  // Spaces are dropped even between digits, so "1 0 0 1" is 1001. Access is 1 for W alone; R and
  // RW both give 0. Instance 4194304 is 2 to the power 22, one past the largest that BACnet
  // allows. An unknown name is told apart from a malformed line, because the import treats the two
  // differently.
  for (const Case& c : {
           Case{u"begindevice:device(1001)", CsvParse::Ok, CsvRecordKind::Device, 8, 1001, u"device(1001)"},
           Case{u"begin device : device ( 1 0 0 1 )", CsvParse::Ok, CsvRecordKind::Device, 8, 1001, u"device(1001)"},
           Case{u"\tbeginobject: analog-input(3) anything else", CsvParse::Ok, CsvRecordKind::Object, 0, 3,
                u"analog-input(3)"},
           Case{u"beginobject: life-safety-zone(0)", CsvParse::Ok, CsvRecordKind::Object, 22, 0,
                u"life-safety-zone(0)"},
           Case{u"present-value: W", CsvParse::Ok, CsvRecordKind::Property, 85, 1, u""},
           Case{u"object-name: R", CsvParse::Ok, CsvRecordKind::Property, 77, 0, u""},
           Case{u"present-value: RW", CsvParse::Ok, CsvRecordKind::Property, 85, 0, u""},
           Case{u"log-deviceobject-property:R", CsvParse::Ok, CsvRecordKind::Property, 132, 0, u""},
           // Case matters.
           Case{u"BEGINDEVICE: device(1001)", CsvParse::Malformed, CsvRecordKind::Property, -1, 0, u""},
           Case{u"Present-Value: W", CsvParse::UnknownProperty, CsvRecordKind::Property, -1, 1, u""},
           Case{u"beginobject: Analog-Input(1)", CsvParse::UnknownType, CsvRecordKind::Object, -1, 1, u""},
           Case{u"begindevice: analog-input(1)", CsvParse::UnknownType, CsvRecordKind::Device, -1, 1, u""},
           Case{u"present-value: w", CsvParse::Malformed, CsvRecordKind::Property, -1, 0, u""},
           Case{u"present-value:", CsvParse::Malformed, CsvRecordKind::Property, -1, 0, u""},
           Case{u"   ", CsvParse::Malformed, CsvRecordKind::Property, -1, 0, u""},
           Case{u"# a comment", CsvParse::Malformed, CsvRecordKind::Property, -1, 0, u""},
           Case{u"beginobject: analog-input(3", CsvParse::Malformed, CsvRecordKind::Object, -1, 0, u""},
           Case{u"beginobject: analog-input 3)", CsvParse::Malformed, CsvRecordKind::Object, -1, 0, u""},
           Case{u"beginobject: analog-input(3x)", CsvParse::Malformed, CsvRecordKind::Object, -1, 0, u""},
           Case{u"beginobject: analog-input(4194304)", CsvParse::Malformed, CsvRecordKind::Object, -1, 0, u""},
           Case{u"beginobject: analog-input(99999999999999999999)", CsvParse::Malformed, CsvRecordKind::Object, -1, 0,
                u""},
           Case{longName + u": R", CsvParse::TooLong, CsvRecordKind::Property, -1, 0, u""},
           Case{longName, CsvParse::TooLong, CsvRecordKind::Property, -1, 0, u""},
           Case{u"beginobject:" + longName + u"(1)", CsvParse::TooLong, CsvRecordKind::Object, -1, 0, u""},
       }) {
    // Each character is narrowed for the failure message; the lines are plain ASCII, so they stay
    // readable.
    const std::string shown(c.line.begin(), c.line.end());
    CsvRecord record;
    ASSERT_EQ(ParseCsvRecord(c.line, record), c.result) << shown;
    // The kind is checked for failed lines too: it follows from how the line begins, and anything
    // that is not a begin line counts as a property.
    EXPECT_EQ(record.kind, c.kind) << shown;
    // The other columns of a failed line are not compared.
    if (c.result != CsvParse::Ok) continue;
    if (c.kind == CsvRecordKind::Property) {
      EXPECT_EQ(record.property, c.typeOrProperty) << shown;
      EXPECT_EQ(record.access, c.instanceOrAccess) << shown;
    } else {
      EXPECT_EQ(record.objectType, c.typeOrProperty) << shown;
      EXPECT_EQ(record.instance, c.instanceOrAccess) << shown;
      EXPECT_EQ(record.text, c.text) << shown;
    }
  }
}

// The target section stands between two others and mixes good lines with unknown names. Line ends
// of both styles occur in the file.
TEST(BacnetCsvImport, TheTargetDevicesSectionAloneIsRead) {
  const std::string file =
      "begindevice: device(1000)\r\n"
      "beginobject: analog-input(1)\r\n"
      "present-value: W\r\n"
      "\r\n"
      "begindevice: device(1001)\n"
      "object-name: R\n"
      "beginobject: analog-input(2)\n"
      "present-value: W\n"
      "Present-Value: W\n"
      "beginobject: no-such-type(9)\n"
      "present-value: W\n"
      "beginobject: binary-output(7)\n"
      "priority-array: R\n"
      "begindevice: device(1002)\n"
      "not a record at all\n";
  ObjectList objects;
  ImportCsvText(file, 1001, objects);
  // The three are the device itself, analog input 2 and binary output 7. Reading goes on after the
  // unknown property and the unknown type, and ends where device 1002 begins. The indexing below
  // needs this count, hence the assertion.
  ASSERT_EQ(objects.size(), 3U);
  EXPECT_EQ(objects[0].id, (ObjectId{8, 1001}));
  EXPECT_EQ(objects[0].name, u"device(1001)");
  ASSERT_EQ(objects[0].properties.size(), 1U);
  EXPECT_EQ(objects[0].properties[0].keyword, u"object-name");
  EXPECT_EQ(objects[1].id, (ObjectId{0, 2}));
  ASSERT_EQ(objects[1].properties.size(), 1U) << "the unknown type's property is not the object's before it";
  EXPECT_EQ(objects[1].properties[0].property, 85U);
  EXPECT_EQ(objects[1].properties[0].access, 1U);
  EXPECT_EQ(objects[2].id, (ObjectId{4, 7}));
  ASSERT_EQ(objects[2].properties.size(), 1U);
  EXPECT_EQ(objects[2].properties[0].access, 0U);

  // A line cut at 126 characters before its closing parenthesis stops the reading there.
  ObjectList cut;
  // The prefix has 12 characters and 110 spaces follow, which leaves 4 of the 126 for "anal". The
  // cut line is malformed, and unlike an unknown name that ends the import: the device and input 1
  // remain, and input 5 is never reached.
  ImportCsvText("begindevice: device(1001)\nbeginobject: analog-input(1)\nbeginobject:" + std::string(110, ' ') +
                    "analog-input(12)\nbeginobject: analog-input(5)\n",
                1001, cut);
  EXPECT_EQ(cut.size(), 2U);
}

}  // namespace
}  // namespace nx::bacnet
