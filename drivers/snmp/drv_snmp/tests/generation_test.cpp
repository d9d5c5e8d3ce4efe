// Automatic tag generation: the event, analyst and template tags of a device's settings and
// the walk of its MIB parser's tree.
#include "drivers/snmp/drv_snmp/generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/mib_parser.h"
#include "drivers/snmp/drv_snmp/templates.h"
#include "tests/support/temp_folder.h"

namespace nx::snmp {
namespace {

// One generated tag, copied into strings of its own, so that a test can still compare it after the
// container it came from is gone.
struct Tag {
  std::u16string group;
  std::u16string name;
  std::u16string address;
  std::u16string description;
  DATATYPE type = DATATYPE_DEFAULT;
  DWORD access = 0;
  DWORD scanRate = 0;
};

// Reads the container by index from 0 and keeps that order. NamesIn and the checks on
// generated.tags[n] rely on it, so sorting here would hide a change in the generation order.
std::vector<Tag> TagsOf(const CTagDatabaseContainer& container) {
  std::vector<Tag> tags;
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    tags.push_back({static_cast<const WCHAR*>(entry.groupPath), static_cast<const WCHAR*>(entry.name),
                    static_cast<const WCHAR*>(entry.address), static_cast<const WCHAR*>(entry.description),
                    entry.dataType, entry.access, entry.scanRate});
  }
  return tags;
}

// The result of one run: counted is what GenerateSnmpTags returned, tags is what really lies in
// the container. The two are kept apart because they differ as soon as a MIB parser is walked.
struct Generated {
  int counted = 0;
  std::vector<Tag> tags;

  // Returns the first tag with exactly this group and name, or null. The pointer leads into tags,
  // so it must not be used once the Generated is assigned anew.
  const Tag* Find(std::u16string_view group, std::u16string_view name) const {
    for (const Tag& tag : tags) {
      if (tag.group == group && tag.name == name) return &tag;
    }
    return nullptr;
  }
  const Tag* WithAddress(std::u16string_view address) const {
    for (const Tag& tag : tags) {
      if (tag.address == address) return &tag;
    }
    return nullptr;
  }
  // Lists names in the order of generation. The group must match in full, so asking for
  // Traps\linkDown does not bring in the tags of Traps\linkDown\ifIndex01; the counts of 21 per
  // trap set depend on that.
  std::vector<std::u16string> NamesIn(std::u16string_view group) const {
    std::vector<std::u16string> names;
    for (const Tag& tag : tags) {
      if (tag.group == group) names.push_back(tag.name);
    }
    return names;
  }
};

// What one generated tag is to be.
struct ExpectedTag {
  const char16_t* group;
  const char16_t* name;
  const char16_t* address;
  const char16_t* description;
  DATATYPE type;
  DWORD access;
};

// Checks that each expected tag is present with these properties; further tags are not noticed, so
// tests that care about the total compare sizes themselves. A missing tag ends this helper through
// ASSERT_NE, which skips the remaining cases but lets the calling test go on.
void ExpectTags(const Generated& generated, const std::vector<ExpectedTag>& cases) {
  for (const ExpectedTag& test : cases) {
    // Narrows the UTF-16 address character by character for the trace, which is enough because the
    // expected addresses are plain ASCII.
    SCOPED_TRACE(std::string(test.address, test.address + std::char_traits<char16_t>::length(test.address)));
    const Tag* tag = generated.Find(test.group, test.name);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->address, test.address);
    EXPECT_EQ(tag->description, test.description);
    EXPECT_EQ(tag->type, test.type);
    EXPECT_EQ(tag->access, test.access);
    // The scan rate is the same 100 for event, analyst, template, trap and walk tags, so it is
    // checked here and has no field in ExpectedTag.
    EXPECT_EQ(tag->scanRate, 100u);
  }
}

// Settings without trap, analyst or template tags, to switch on what a test looks at.
SnmpDeviceSettings Quiet() {
  SnmpDeviceSettings settings;
  settings.trapEnabled = 0;
  settings.networkAnalystEnabled = 0;
  // With kTemplateNone no template rows are generated, but a parser's tree is still walked, and
  // then the group flags at the head of projectModuleList apply.
  settings.snmpTemplate = kTemplateNone;
  return settings;
}

// Runs one generation into a fresh container, so tags of an earlier call cannot leak into the
// next. Without a parser there is no walk, and the result comes from the settings alone.
Generated Generate(const SnmpDeviceSettings& settings, const CMibParser* parser = nullptr) {
  // The 16 is no upper limit on the tags: the trap test reads 84 trap tags back from such a
  // container.
  CTagDatabaseContainer container(16);
  nx::kit::TagBuilder builder(container);
  Generated generated;
  generated.counted = GenerateSnmpTags(settings, parser, builder);
  generated.tags = TagsOf(container);
  return generated;
}

// One count tag comes first, then event by event the combined text, the field count and the
// fields. Two events with three fields make 1 + 2 x (1 + 1 + 3) = 11 tags.
TEST(SnmpTagGeneration, EventTagsComeInOrderInTheirGroup) {
  SnmpDeviceSettings settings = Quiet();
  settings.trapEnabled = 1;
  settings.trapEventQueueLength = 2;
  settings.trapFieldCount = 3;
  const Generated generated = Generate(settings);
  const std::vector<std::u16string> names = {u"Count",          u"Events_001",          u"Events_001_FieldCnt",
                                             u"Events_001_001", u"Events_001_002",      u"Events_001_003",
                                             u"Events_002",     u"Events_002_FieldCnt", u"Events_002_001",
                                             u"Events_002_002", u"Events_002_003"};
  EXPECT_EQ(generated.NamesIn(u"Events"), names);
  // NamesIn sees one group only; the equal sizes prove that no tag landed outside Events.
  EXPECT_EQ(generated.tags.size(), names.size());
  EXPECT_EQ(generated.counted, 11);

  // The event count can be written (access 1), while the texts and fields are read-only (access
  // 0). The field count of an event is a string tag although it holds a number.
  ExpectTags(generated,
             {
                 {u"Events", u"Count", u"EVENT_COUNT", u"Number of trap events received", DATATYPE_DWORD, 1},
                 {u"Events", u"Events_002", u"EVENT_002", u"Combined fields for event 2", DATATYPE_STRING, 0},
                 {u"Events", u"Events_001_FieldCnt", u"EVENT_001_FLDCNT", u"Number of fields parsed for event 1",
                  DATATYPE_STRING, 0},
                 {u"Events", u"Events_002_003", u"EVENT_002_003", u"Field 3 of event 2", DATATYPE_STRING, 0},
             });
}

// One status tag for the whole switch and five tags for each port: two ports make 1 + 2 x 5 = 11.
// A moving average sits in a group of its own below its figure, named after the port with $Hist
// added.
TEST(SnmpTagGeneration, AnalystTagsHaveTheirMovingAverageGroups) {
  SnmpDeviceSettings settings = Quiet();
  settings.networkAnalystEnabled = 1;
  settings.networkAnalystNumPorts = 2;
  const Generated generated = Generate(settings);
  ASSERT_EQ(generated.tags.size(), 11u);
  EXPECT_EQ(generated.counted, 11);
  ExpectTags(generated, {
                            {u"NetworkAnalyst", u"switchBUStat", u"NA_BUSWITCHSTAT",
                             u"Overall switch status based on the individual status of each por", DATATYPE_DOUBLE, 0},
                            {u"NetworkAnalyst\\buPctIn", u"01", u"NA_BUIN_01",
                             u"Inbound percent bandwidth utilization on port 1", DATATYPE_DOUBLE, 0},
                            // Descriptions keep their first 64 characters.
                            {u"NetworkAnalyst\\buPctIn\\01$Hist", u"moveavg", u"NA_BUIN_01(MA)",
                             u"Moving average of inbound percent bandwidth utilization on port ", DATATYPE_DOUBLE, 0},
                            {u"NetworkAnalyst\\buPctIn\\02$Hist", u"moveavg", u"NA_BUIN_02(MA)",
                             u"Moving average of inbound percent bandwidth utilization on port ", DATATYPE_DOUBLE, 0},
                            {u"NetworkAnalyst\\buPctOut\\02$Hist", u"moveavg", u"NA_BUOUT_02(MA)",
                             u"Moving average of outbound percent bandwidth utilization on port", DATATYPE_DOUBLE, 0},
                            {u"NetworkAnalyst\\buStat", u"02", u"NA_BUSTAT_02",
                             u"Inbound bandwidth utilization status on port 2", DATATYPE_DOUBLE, 0},
                        });
  // Per port: in, its average, out, its average, status.
  EXPECT_EQ(generated.tags[1].address, u"NA_BUIN_01");
  // Index 0 is the switch status, so the tags of port p begin at 1 + 5 x (p - 1): port 1 takes 1
  // to 5 and port 2 starts at 6.
  EXPECT_EQ(generated.tags[2].address, u"NA_BUIN_01(MA)");
  EXPECT_EQ(generated.tags[5].address, u"NA_BUSTAT_01");
  EXPECT_EQ(generated.tags[6].address, u"NA_BUIN_02");
}

// The same column is named ifIndex03 by one table and ifIndex-03 by another, with the same
// address. The cases also cover the address endings: .0 for a scalar, the port number for a
// per-port row, a bracketed instance such as [1] or [50], and port plus 1 for ifMauType.
TEST(SnmpTagGeneration, TemplateRowsNameTheirTagsByTableAndPort) {
  const struct {
    // The template whose rows are used. It goes into snmpTemplate as it stands, so it must be one
    // of the template numbers.
    std::int32_t table;
    const char16_t* modules;
    const char16_t* group;
    const char16_t* name;
    const char16_t* address;
    DATATYPE type;
    DWORD access;
  } cases[] = {
      {kTemplateOtherDevice, u"1000000;RFC1213-MIB;", u"RFC1213-MIB", u"ifIndex03", u".1.3.6.1.2.1.2.2.1.1.3",
       DATATYPE_LONG, 0},
      {kTemplateSwitch, u"1000000;RFC1213-MIB;", u"RFC1213-MIB", u"ifIndex-03", u".1.3.6.1.2.1.2.2.1.1.3",
       DATATYPE_LONG, 0},
      {kTemplateSinglePhaseUps, u"1000000;RFC1213-MIB;UPS-MIB;", u"RFC1213-MIB", u"ifIndex01",
       u".1.3.6.1.2.1.2.2.1.1.1", DATATYPE_LONG, 0},
      {kTemplateSwitch, u"1000000;RFC1213-MIB;", u"RFC1213-MIB", u"sysName", u".1.3.6.1.2.1.1.5.0", DATATYPE_STRING, 1},
      {kTemplateSwitch, u"1000000;RFC1213-MIB;", u"RFC1213-MIB", u"sysUpTime", u".1.3.6.1.2.1.1.3.0", DATATYPE_DWORD,
       0},
      {kTemplateSwitch, u"1000000;RFC1213-MIB;", u"RFC1213-MIB", u"ipAdEntAddr-01", u".1.3.6.1.2.1.4.20.1.1[1]",
       DATATYPE_STRING, 0},
      {kTemplateSwitch, u"1000000;MAU-MIB;", u"MAU-MIB", u"ifMauType-03-01", u".1.3.6.1.2.1.26.2.1.1.3.3.1",
       DATATYPE_STRING, 0},
      {kTemplateSwitch, u"1000000;P-BRIDGE-MIB;", u"P-BRIDGE-MIB", u"dot1dPortCapabilities02",
       u".1.3.6.1.2.1.17.6.1.1.4.1.1.2", DATATYPE_STRING, 0},
      {kTemplateThreePhaseUps, u"1000000;UPS-MIB;", u"UPS-MIB", u"upsAlarmTime50", u".1.3.6.1.2.1.33.1.6.2.1.3[50]",
       DATATYPE_DWORD, 0},
      // A group's display name stands for its module.
      {kTemplateSwitch, u"1000000;System (from RFC1213-MIB);", u"RFC1213-MIB", u"sysDescr", u".1.3.6.1.2.1.1.1.0",
       DATATYPE_STRING, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.address, test.address + std::char_traits<char16_t>::length(test.address)));
    SnmpDeviceSettings settings = Quiet();
    settings.snmpTemplate = test.table;
    // Three ports are the least that produce the -03 rows among the cases; a smaller count would
    // make Find return null for them.
    settings.snmpPortCount = 3;
    settings.projectModuleList = test.modules;
    const Generated generated = Generate(settings);
    // Template rows carry no description, hence the empty text for every case.
    ExpectTags(generated, {{test.group, test.name, test.address, u"", test.type, test.access}});
    // Without a parser nothing comes from a walk, so the returned count must equal the number of
    // tags in the container.
    EXPECT_EQ(generated.counted, static_cast<int>(generated.tags.size()));
  }
}

TEST(SnmpTagGeneration, ModulesOfTheListMatchExactly) {
  SnmpDeviceSettings settings = Quiet();
  settings.snmpTemplate = kTemplateSwitch;
  settings.snmpPortCount = 1;
  // P-BRIDGE-MIB contains the name BRIDGE-MIB. A search for the module as a substring of the list
  // would wrongly bring in the BRIDGE-MIB rows as well.
  settings.projectModuleList = u"1000000;P-BRIDGE-MIB;";
  const Generated bridge = Generate(settings);
  EXPECT_EQ(bridge.NamesIn(u"BRIDGE-MIB").size(), 0u);
  EXPECT_EQ(bridge.NamesIn(u"P-BRIDGE-MIB").size(), 10u);
  // Case counts too: the lower-case name selects none of the rows that RFC1213-MIB would.
  settings.projectModuleList = u"1000000;rfc1213-mib;";
  EXPECT_TRUE(Generate(settings).tags.empty());
  // Template 4 and any index above generate no rows whatever the list names.
  for (const std::int32_t table : {kTemplateNone, 5}) {
    settings.snmpTemplate = table;
    settings.projectModuleList = u"1000000;RFC1213-MIB;UPS-MIB;";
    EXPECT_TRUE(Generate(settings).tags.empty()) << table;
  }
}

// Runs the switch template with traps in three steps: no ports, then SNMPv1 addresses, then
// SNMPv2c with three ports. The settings object is carried on from step to step, so moving a step
// changes what the later ones test.
TEST(SnmpTagGeneration, TrapRowsGiveTrapSetsForTheDeviceAndEachPort) {
  SnmpDeviceSettings settings = Quiet();
  settings.trapEnabled = 1;
  // An empty event queue leaves only the event count tag, which is the 1 in the expected total
  // below.
  settings.trapEventQueueLength = 0;
  settings.snmpTemplate = kTemplateSwitch;
  settings.projectModuleList = u"1000000;RFC1213-MIB;";

  // No ports: the device-wide trap sets only, and no per-port rows.
  settings.snmpPortCount = 0;
  Generated generated = Generate(settings);
  for (const char16_t* trap : {u"Traps\\coldStart", u"Traps\\warmStart", u"Traps\\linkDown", u"Traps\\linkUp"}) {
    // A trap set is the trap's own tag and twenty numbered fields, coldStart and then coldStart-01
    // to coldStart-20, so 21 tags.
    EXPECT_EQ(generated.NamesIn(trap).size(), 21u);
  }
  EXPECT_EQ(generated.NamesIn(u"Traps\\linkDown\\ifIndex01").size(), 0u);
  EXPECT_EQ(generated.Find(u"RFC1213-MIB", u"ifIndex-01"), nullptr);
  EXPECT_NE(generated.Find(u"RFC1213-MIB", u"sysDescr"), nullptr);
  // The count: Count, the 149 rows that are not per port, 4 trap sets.
  EXPECT_EQ(generated.counted, 1 + 149 + 4 * 21);

  // SNMPv1 trap addresses.
  settings.snmpVersion = kSnmpVersion1;
  generated = Generate(settings);
  // This points into generated.tags and has to be checked before generated is assigned again for
  // the SNMPv2c step.
  const Tag* v1 = generated.Find(u"Traps\\linkUp", u"linkUp");
  ASSERT_NE(v1, nullptr);
  // SNMPv1 names a standard trap by the enterprise OID and its generic number, here 3 for linkUp.
  // SNMPv2c gives it an OID of its own that ends one higher, .5.4, because coldStart is generic
  // trap 0 but ends in .5.1.
  EXPECT_EQ(v1->address, u"TRAP_V1:.1.3.6.1.2.1.11:G3");

  // SNMPv2c, three ports.
  settings.snmpVersion = kSnmpVersion2c;
  settings.snmpPortCount = 3;
  generated = Generate(settings);
  // In an address the port comes before the field: :P3[1] is field 1 of the set for port 3. The
  // tag name pads the field number to two digits, the address does not.
  ExpectTags(generated, {
                            {u"Traps\\linkUp", u"linkUp", u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.4", u"", DATATYPE_BOOLEAN, 1},
                            {u"Traps\\linkUp\\ifIndex03", u"linkUp", u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.4:P3", u"",
                             DATATYPE_BOOLEAN, 1},
                            {u"Traps\\linkUp\\ifIndex03", u"linkUp-01", u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.4:P3[1]",
                             u"Local time stamp, generated on trap arrival", DATATYPE_STRING, 0},
                            {u"Traps\\linkDown\\ifIndex01", u"linkDown-03", u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.3:P1[3]",
                             u"Generic trap type (0 for SNMP V2c)", DATATYPE_LONG, 0},
                            {u"Traps\\coldStart", u"coldStart-05", u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.1[5]",
                             u"sysUpTime in timeticks (0 for SNMP V2c)", DATATYPE_DWORD, 0},
                            {u"Traps\\warmStart", u"warmStart-19", u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.2[19]", u"Varbind OID",
                             DATATYPE_STRING, 0},
                            {u"Traps\\warmStart", u"warmStart-20", u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.2[20]",
                             u"Varbind value", DATATYPE_STRING, 0},
                        });
  // Ports only for linkDown and linkUp.
  EXPECT_EQ(generated.NamesIn(u"Traps\\coldStart\\ifIndex01").size(), 0u);

  // The UPS tables have no trap rows.
  settings.snmpTemplate = kTemplateSinglePhaseUps;
  // The loop binds to a data member of the temporary result, which keeps the whole result alive
  // until the loop ends. Reaching the tags through a function call on the temporary would not give
  // that guarantee in older language standards.
  for (const Tag& tag : Generate(settings).tags) EXPECT_FALSE(tag.group.starts_with(u"Traps"));
}

// The walk's test modules: scalars, a table, per-port and MAU columns, traps and
// notifications, and a second module with an object at a taken OID.
constexpr const char* kWalkSmi =
    "WALK-SMI DEFINITIONS ::= BEGIN\n"
    "org OBJECT IDENTIFIER ::= { iso 3 }\n"
    "mib-2 OBJECT IDENTIFIER ::= { org 6 1 2 1 }\n"
    "test OBJECT IDENTIFIER ::= { mib-2 99 }\n"
    "END\n";

// Writes one OBJECT-TYPE definition. The description goes between quotes unchanged, so it may span
// lines but must not contain a quote itself.
std::string Object(const std::string& name, const std::string& syntax, const std::string& access,
                   const std::string& description, const std::string& oid) {
  return name + " OBJECT-TYPE\n SYNTAX " + syntax + "\n MAX-ACCESS " + access + "\n STATUS current\n DESCRIPTION \"" +
         description + "\"\n ::= { " + oid + " }\n";
}

std::string WalkModule() {
  // The objects hang below test, which WALK-SMI puts at .1.3.6.1.2.1.99, so sysThing at test 1
  // becomes .1.3.6.1.2.1.99.1. Each object stands for one rule of the walk: a description on two
  // lines, one of 100 characters, an empty one, a scalar without access and the column kinds.
  return "WALK-MIB DEFINITIONS ::= BEGIN\nIMPORTS test, mib-2 FROM WALK-SMI;\n" +
         Object("sysThing", "OCTET STRING", "read-write", "A thing\n   on two lines.", "test 1") +
         Object("otherThing", "Counter64", "read-only", std::string(100, 'x'), "test 2") +
         Object("quietThing", "INTEGER", "write-only", "", "test 3") +
         Object("hiddenThing", "INTEGER", "not-accessible", "never", "test 4") +
         Object("walkTable", "SEQUENCE OF WalkEntry", "not-accessible", "table", "test 5") +
         Object("walkEntry", "WalkEntry", "not-accessible", "row", "walkTable 1") +
         "WalkEntry ::= SEQUENCE { walkIndex INTEGER, ifInOctets Counter, ifMauType OBJECT IDENTIFIER }\n" +
         Object("walkIndex", "INTEGER", "not-accessible", "index", "walkEntry 1") +
         Object("ifInOctets", "Counter", "read-only", "octets", "walkEntry 2") +
         Object("ifMauType", "OBJECT IDENTIFIER", "read-only", "mau", "walkEntry 3") +
         Object("sysTime", "TimeTicks", "read-only", "time", "test 6") +
         "walkEvent NOTIFICATION-TYPE\n OBJECTS { sysThing }\n STATUS current\n DESCRIPTION \"event\"\n"
         " ::= { test 0 1 }\n"
         "END\n";
}

// Gives each test a parser that has read both modules from files in a temporary folder. The tests
// then differ only in the settings they generate with.
class SnmpTagWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    // No test reads WALK-SMI by name, but both modules import from it, so its file has to lie in
    // the folder too.
    folder.WriteAll("SMI.txt", kWalkSmi);
    folder.WriteAll("WALK.txt", WalkModule());
    folder.WriteAll("V1.txt", "V1-MIB DEFINITIONS ::= BEGIN\nIMPORTS test FROM WALK-SMI;\n" +
                                  Object("sameThing", "INTEGER", "read-only", "taken", "test 1") +
                                  "linkUp TRAP-TYPE\n ENTERPRISE test\n DESCRIPTION \"up\"\n ::= 3\n"
                                  "odd TRAP-TYPE\n ENTERPRISE test\n ::= 9\nEND\n");
    parser.SetMibDirectory(folder.Wide(""));
    parser.InitMibTree();
    // The order matters: WALK-MIB takes test 1 for sysThing first, so sameThing of V1-MIB finds
    // the OID taken. Read the other way round, the expectations on the two would no longer fit.
    parser.ReadModule("WALK-MIB");
    parser.ReadModule("V1-MIB");
    // The object at the taken OID does not count as a parse error. A failure here is fatal in
    // SetUp, so the test body does not run on a half-read tree.
    ASSERT_EQ(parser.ErrorText(), "");
  }

  TempFolder folder;
  // Declared after the folder, so the parser is destroyed before it.
  CMibParser parser;
};

TEST_F(SnmpTagWalk, ObjectsOfTheTreeBecomeTags) {
  SnmpDeviceSettings settings = Quiet();
  settings.snmpPortCount = 2;
  settings.projectModuleList = u"1111111;WALK-MIB;";
  settings.snmpTemplate = kTemplateSwitch;  // no group flags
  const Generated generated = Generate(settings, &parser);
  // The switch template has no rows for WALK-MIB, and the walk's tags are left out of the returned
  // count, so it is 0 although the container is filled.
  EXPECT_EQ(generated.counted, 0);

  // The line break and the indentation after it shrink to one space, 100 characters are cut to 64,
  // and an empty description gets a standard text. Counter64 becomes a double, Counter and
  // TimeTicks a DWORD. The write-only quietThing counts as writable.
  ExpectTags(generated,
             {
                 {u"WALK-MIB", u"sysThing", u".1.3.6.1.2.1.99.1.0", u"A thing on two lines.", DATATYPE_STRING, 1},
                 {u"WALK-MIB", u"otherThing", u".1.3.6.1.2.1.99.2.0",
                  u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", DATATYPE_DOUBLE, 0},
                 {u"WALK-MIB", u"quietThing", u".1.3.6.1.2.1.99.3.0", u"No description available", DATATYPE_LONG, 1},
                 // A column, even one that is not accessible, is read at instance 1.
                 {u"WALK-MIB", u"walkIndex", u".1.3.6.1.2.1.99.5.1.1[1]", u"index", DATATYPE_LONG, 0},
                 // Per-port and MAU columns give a tag per port.
                 {u"WALK-MIB", u"ifInOctets-02", u".1.3.6.1.2.1.99.5.1.2.2", u"octets", DATATYPE_DWORD, 0},
                 {u"WALK-MIB", u"ifMauType-01", u".1.3.6.1.2.1.99.5.1.3.1.1", u"mau", DATATYPE_STRING, 0},
                 {u"WALK-MIB", u"sysTime", u".1.3.6.1.2.1.99.6.0", u"time", DATATYPE_DWORD, 0},
             });
  // A scalar that is not accessible gives no tag, unlike the column walkIndex above. The table and
  // its row only hold columns and have no value to read.
  EXPECT_EQ(generated.Find(u"WALK-MIB", u"hiddenThing"), nullptr);
  EXPECT_EQ(generated.Find(u"WALK-MIB", u"walkTable"), nullptr);
  EXPECT_EQ(generated.Find(u"WALK-MIB", u"walkEntry"), nullptr);
  // The second module's object at a taken OID is skipped.
  EXPECT_EQ(generated.Find(u"V1-MIB", u"sameThing"), nullptr);
  // No trap tags without trap reception.
  EXPECT_TRUE(generated.NamesIn(u"Traps\\V1-MIB").empty());
}

TEST_F(SnmpTagWalk, TrapsAndNotificationsGiveTrapSets) {
  SnmpDeviceSettings settings = Quiet();
  settings.trapEnabled = 1;
  settings.trapEventQueueLength = 0;
  settings.snmpTemplate = kTemplateSwitch;
  // The settings name no modules, yet the walk still yields both modules' traps: the module list
  // selects template rows, not parts of the tree.
  const Generated generated = Generate(settings, &parser);
  EXPECT_EQ(generated.counted, 1);  // the event count tag

  // The prefix follows the kind of definition, not the settings: TRAP-TYPE gives TRAP_V1 and
  // NOTIFICATION-TYPE gives TRAP_V2C in the same run. Trap number 9 lies outside the generic traps
  // 0 to 5, so odd gets G6, the enterprise-specific one.
  ExpectTags(generated,
             {
                 {u"Traps\\V1-MIB", u"linkUp", u"TRAP_V1:.1.3.6.1.2.1.99.0.3:G3", u"up", DATATYPE_BOOLEAN, 1},
                 {u"Traps\\V1-MIB", u"odd", u"TRAP_V1:.1.3.6.1.2.1.99.0.9:G6", u"No description available",
                  DATATYPE_BOOLEAN, 1},
                 {u"Traps\\V1-MIB", u"odd-06", u"TRAP_V1:.1.3.6.1.2.1.99.0.9:G6[6]", u"Number of varbind items",
                  DATATYPE_LONG, 0},
                 {u"Traps\\WALK-MIB", u"walkEvent", u"TRAP_V2C:.1.3.6.1.2.1.99.0.1", u"event", DATATYPE_BOOLEAN, 1},
             });
  EXPECT_EQ(generated.NamesIn(u"Traps\\WALK-MIB").size(), 21u);
}

TEST_F(SnmpTagWalk, GroupFlagsOfADeviceWithoutTemplateFilterByLabel) {
  SnmpDeviceSettings settings = Quiet();
  settings.snmpPortCount = 1;
  // Only the first of the seven flags is set. It lets sysThing and sysTime through and holds back
  // otherThing, quietThing and walkIndex.
  settings.projectModuleList = u"1000000;WALK-MIB;";
  const Generated generated = Generate(settings, &parser);
  std::vector<std::u16string> names = generated.NamesIn(u"WALK-MIB");
  // Per-port objects do not depend on the flags.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"sysThing", u"ifInOctets-01", u"ifMauType-01", u"sysTime"}));

  // The flags count only without a template.
  settings.snmpTemplate = kTemplateOtherDevice;
  // The same flags with a template set: otherThing, which they held back above, is now expected.
  settings.projectModuleList = u"1000000;";
  names = Generate(settings, &parser).NamesIn(u"WALK-MIB");
  EXPECT_NE(std::find(names.begin(), names.end(), u"otherThing"), names.end());
}

TEST(SnmpTagGeneration, TheCountLeavesOutTheWalksTags) {
  TempFolder folder;
  folder.WriteAll("SMI.txt", kWalkSmi);
  folder.WriteAll("WALK.txt", WalkModule());
  CMibParser parser;
  parser.SetMibDirectory(folder.Wide(""));
  parser.InitMibTree();
  parser.ReadModule("WALK-MIB");
  SnmpDeviceSettings settings = Quiet();
  settings.trapEnabled = 1;
  settings.trapEventQueueLength = 1;
  settings.trapFieldCount = 1;
  settings.networkAnalystEnabled = 1;
  settings.networkAnalystNumPorts = 1;
  settings.snmpTemplate = kTemplateSwitch;
  settings.snmpPortCount = 1;
  settings.projectModuleList = u"1000000;BRIDGE-MIB;";
  const Generated generated = Generate(settings, &parser);
  // Four event tags (count, text, field count, one field), six analyst tags (switch status and
  // five for the port) and six BRIDGE-MIB rows. Traps are on, but no trap sets of the template are
  // counted, since the list does not name RFC1213-MIB.
  EXPECT_EQ(generated.counted, 4 + 6 + 6);
  // Whatever goes beyond the 16 counted tags was added by the walk of WALK-MIB.
  EXPECT_GT(generated.tags.size(), 16u);
}

}  // namespace
}  // namespace nx::snmp
