// The configuration file's elements case by case: what a file loads as, and what the
// loaded document is written back as.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plugins/tablogger/config/tests/archive_fixture.h"

namespace nx::tablogger {
namespace {

// Runs one table of configuration texts through load, check, save, text search and a second load.
// The string builders nest: Trigger wraps a kind, Triggers puts triggers into a group body, and
// Group adds the name, so a row spells out just the elements it is about. The test gives each row
// fresh documents, and the row's check function runs both on the document read from the text and
// on the one read back after the save. An expectation therefore has to survive the round trip,
// while details of the written form go into the two lists of text fragments.
std::string Group(const std::string& name, const std::string& body) {
  return "<LogGroup><Name>" + name + "</Name>" + body + "</LogGroup>";
}
// A group that lacks this element is dropped on load, so rows whose group should survive have to
// include it.
const std::string kSource = "<DataSource><Name>dsn</Name></DataSource>";
// Holds no data source: a group built from this alone is skipped, which the row with groups a and
// b relies on.
const std::string kLists = "<LogItemList/><TableAliasMap/><TriggerList/>";
// Keeps the item and alias lists present but empty, so the triggers are the part of the group that
// varies between rows.
std::string Triggers(const std::string& triggers) {
  return kSource + "<LogItemList/><TableAliasMap/><TriggerList>" + triggers + "</TriggerList>";
}
// The kind is raw element text: it may be empty, or hold two kinds at once, to build triggers that
// are incomplete or ambiguous.
std::string Trigger(const std::string& name, const std::string& kind) {
  return "<Trigger><Name>" + name + "</Name>" + kind + "</Trigger>";
}
// The stop time is fixed at 1:2:3, three different numbers, so a check can tell swapped fields
// apart. Leaving days empty omits the DaysOfWeek element altogether, which tests its default.
std::string Absolute(const std::string& start, const std::string& days = "") {
  return "<Absolute><StartTime>" + start + "</StartTime><StopTime>1:2:3</StopTime>" + days + "</Absolute>";
}
// Has no update rate, so a check can expect 0 for it.
std::string Start(const std::string& item) {
  return "<TTE_START><ItemID>" + item + "</ItemID><TriggerCondition>1003</TriggerCondition></TTE_START>";
}

// The result refers into the document, so it must not outlive it.
const CConfigLogGroup& Only(const CConfigDocument& document) {
  EXPECT_EQ(document.LogGroups.size(), 1u);
  return document.LogGroups.front();
}
// Keeps list order and duplicates, so comparing the result with a vector checks the order and the
// number of triggers as well as their names.
std::vector<CString> TriggerNames(const CConfigLogGroup& group) {
  std::vector<CString> names;
  for (const auto& trigger : group.Triggers) names.push_back(trigger.Name);
  return names;
}

// One row of the table. The last two members default to empty, so a row that cares about the
// loaded values alone can stop after its check.
struct EdgeCase {
  const char* name;
  std::string xml;
  // Called twice per row, on the loaded and on the reloaded document, so it may expect just what
  // the save preserves.
  std::function<void(const CConfigDocument&)> check;
  // Fragments that must occur somewhere in the saved text. They carry the tablogger prefix,
  // because the save writes that prefix even though most row texts are built without one.
  std::vector<std::string> savedHas = {};
  // Fragments that must not occur anywhere in the saved text. Bare element names are enough here,
  // since the search is for a substring and so matches a prefixed tag too.
  std::vector<std::string> savedLacks = {};
};

class ArchiveEdgeCases : public ArchiveFixture {};

TEST_F(ArchiveEdgeCases, LoadAndSaveAsTheTableSays) {
  const std::vector<EdgeCase> cases = {
      {"title and empty list",
       ConfigurationXml(""),
       [](const CConfigDocument& d) {
         EXPECT_EQ(d.Title, CString(u"T"));
         EXPECT_TRUE(d.Comments.IsEmpty());
         EXPECT_TRUE(d.LogGroups.empty());
       },
       {"<tablogger:Configuration xmlns:tablogger=\"http://nexhost.local/schemas/tablogger\">",
        "<tablogger:Title>T</tablogger:Title>", "<tablogger:Comments/>", "<tablogger:LogGroupList/>"}},
      {"any prefix bound to the namespace",
       std::string("<x:Configuration xmlns:x=\"") + kNamespaceUri +
           "\"><x:Comments>c</x:Comments><x:LogGroupList/></x:Configuration>",
       [](const CConfigDocument& d) {
         // The file binds x instead of tablogger to the same namespace URI, and its elements are
         // still found. The missing title loads as an empty text, not as Unknown.
         EXPECT_TRUE(d.Title.IsEmpty());
         EXPECT_EQ(d.Comments, CString(u"c"));
       }},
      {"group without data source is skipped, without item list keeps settings",
       ConfigurationXml(Group("a", kLists) + Group("b", "<TableName>t</TableName>" + kSource)),
       [](const CConfigDocument& d) {
         // Group a has all lists but no data source, and group b has a data source but no lists.
         // One group is left, and it is b.
         const auto& g = Only(d);
         EXPECT_EQ(g.Name, CString(u"b"));
         EXPECT_EQ(g.TableName, CString(u"t"));
         EXPECT_EQ(g.DataSource, CString(u"dsn"));
         // Missing lists load as empty. A group made in memory starts with one alias and one
         // trigger, so the loader must not leave those defaults in place.
         EXPECT_TRUE(g.Items.empty());
         EXPECT_TRUE(g.TableAliases.empty());
         EXPECT_TRUE(g.Triggers.empty());
       }},
      {"same name twice: second settings and items, triggers of both",
       ConfigurationXml(
           "<LogGroup><UpdateRateMS>5</UpdateRateMS>" + kSource +
           "<LogItemList><LogItem><ItemID>i1</ItemID></LogItem></LogItemList><TableAliasMap/><TriggerList>" +
           Trigger("t1", "<AlwaysActive/>") + "</TriggerList></LogGroup>" + "<LogGroup><UpdateRateMS>7</UpdateRateMS>" +
           kSource + "<LogItemList><LogItem><ItemID>i2</ItemID></LogItem></LogItemList><TableAliasMap/><TriggerList>" +
           Trigger("t2", "<AlwaysActive/>") + "</TriggerList></LogGroup>"),
       [](const CConfigDocument& d) {
         const auto& g = Only(d);
         // Neither group has a name, so both get Unknown and collide, which is what makes this a
         // duplicate case.
         EXPECT_EQ(g.Name, CString(u"Unknown"));
         // The later group wins for settings: 7 replaces 5. Its item list also replaces the
         // earlier one, leaving i2 alone, whereas the triggers are joined, t1 first.
         EXPECT_EQ(g.UpdateRateMS, 7);
         ASSERT_EQ(g.Items.size(), 1u);
         EXPECT_EQ(g.Items.front().ItemID, CString(u"i2"));
         EXPECT_EQ(TriggerNames(g), (std::vector<CString>{u"t1", u"t2"}));
       }},
      {"bool texts and absent defaults",
       ConfigurationXml(Group("g", "<EnabledAtRuntime>True</EnabledAtRuntime>" + kLists + kSource) +
                        Group("h", "<EnabledAtRuntime>1</EnabledAtRuntime>" + kLists + kSource)),
       [](const CConfigDocument& d) {
         ASSERT_EQ(d.LogGroups.size(), 2u);
         for (const auto& g : d.LogGroups) {
           // The texts True and 1 both load as false, although a new group is enabled.
           EXPECT_FALSE(g.EnabledAtRuntime);
           EXPECT_TRUE(g.AutoGenPrimaryKey);
           EXPECT_TRUE(g.LocalTimestamps);
           // An absent time-out takes a new group's 5 s, not 5000 s.
           EXPECT_EQ(g.ConnectTimeoutS, 5);
           EXPECT_EQ(g.DataSourceTimerTickThrottleMs, 10);
           EXPECT_EQ(g.DivisorUpdatesPerTick, 10);
           EXPECT_EQ(g.MinimumUpdatesPerTick, 100);
           EXPECT_EQ(g.MinimumItemBufferCount, 1);
           // An absent update rate is 0 here, unlike the 100 of a new group, so file defaults and
           // record defaults cannot be swapped freely.
           EXPECT_EQ(g.UpdateRateMS, 0);
           EXPECT_EQ(g.TableName, CString(u"Unknown"));
         }
       },
       {"<tablogger:EnabledAtRuntime>false</tablogger:EnabledAtRuntime>",
        "<tablogger:ConnectTimeoutS>5</tablogger:ConnectTimeoutS>"}},
      {"empty name element", ConfigurationXml("<LogGroup><Name/>" + kLists + kSource + "</LogGroup>"),
       [](const CConfigDocument& d) { EXPECT_TRUE(Only(d).Name.IsEmpty()); }},
      {"alias without value column is dropped, name column without header gets Unknown",
       ConfigurationXml(Group(
           "g", kSource +
                    "<LogItemList/><TriggerList/><TableAliasMap>"
                    "<TableAlias><ItemID>x</ItemID><NameColumnAlias><ColumnHeader>n</ColumnHeader></NameColumnAlias>"
                    "</TableAlias><TableAlias><ValueColumnAlias><ColumnHeader>v</ColumnHeader><SqlDataType>-9"
                    "</SqlDataType><Length>64</Length></ValueColumnAlias><NameColumnAlias><Length>3</Length>"
                    "</NameColumnAlias><ItemID>y</ItemID></TableAlias></TableAliasMap>")),
       [](const CConfigDocument& d) {
         const auto& g = Only(d);
         // The alias for x has a name column but no value column and is dropped. The one for y has
         // its ItemID as the last child and is still stored under that key, so the order of the
         // child elements does not matter.
         ASSERT_EQ(g.TableAliases.size(), 1u);
         const auto& alias = g.TableAliases.at(u"y");
         EXPECT_EQ(alias.Value, (CConfigColumnAlias{u"v", -9, 64, 0}));
         // The element is there but has just a length, so the header becomes Unknown while the
         // type stays 0.
         EXPECT_EQ(alias.Name, (CConfigColumnAlias{u"Unknown", 0, 3, 0}));
         // With no element at all the column keeps its empty default rather than Unknown, and the
         // save leaves it out, as the row's last list checks.
         EXPECT_EQ(alias.Quality, CConfigColumnAlias{});
       },
       {"<tablogger:SqlDataType>-9</tablogger:SqlDataType>",
        "<tablogger:ColumnHeader>Unknown</tablogger:ColumnHeader>"},
       {"QualityColumnAlias", "TimestampColumnAlias"}},
      {"aliases sorted code unit by code unit, items and triggers in list order",
       ConfigurationXml(Group(
           "g", kSource +
                    "<LogItemList><LogItem><ItemID>z</ItemID><DataType>8200</DataType></LogItem>"
                    "<LogItem><ItemID>a</ItemID></LogItem></LogItemList><TableAliasMap>"
                    "<TableAlias><ValueColumnAlias/><ItemID>apple</ItemID></TableAlias>"
                    "<TableAlias><ValueColumnAlias/><ItemID>Banana</ItemID></TableAlias></TableAliasMap><TriggerList>" +
                    Trigger("z", "<AlwaysActive/>") + Trigger("a", "<AlwaysActive/>") + "</TriggerList>")),
       [](const CConfigDocument& d) {
         const auto& g = Only(d);
         // Capital B is 0x42 and small a is 0x61, so Banana sorts before apple. An order that
         // ignores case would put apple first.
         EXPECT_EQ(g.TableAliases.begin()->first, CString(u"Banana"));
         // Items and triggers are lists, so z stays ahead of a as in the file, both after the load
         // and after the save.
         EXPECT_EQ(g.Items.front().ItemID, CString(u"z"));
         EXPECT_EQ(g.Items.front().DataType, 8200);
         EXPECT_EQ(TriggerNames(g), (std::vector<CString>{u"z", u"a"}));
       },
       {"<tablogger:DataType>8200</tablogger:DataType>"}},
      {"absolute times",
       ConfigurationXml(
           Group("g", Triggers(Trigger("two", Absolute("8:5")) + Trigger("three", Absolute("8:5:0")) +
                               Trigger("wild", Absolute(" 25: +70:99xyz", "<DaysOfWeek>127</DaysOfWeek>"))))),
       [](const CConfigDocument& d) {
         const auto& g = Only(d);
         // The trigger named two has the start time 8:5, without seconds, and is dropped whole.
         // The same time written 8:5:0 is kept.
         ASSERT_EQ(TriggerNames(g), (std::vector<CString>{u"three", u"wild"}));
         EXPECT_EQ(g.Triggers.front().StartTime, (CConfigTimeOfDay{8, 5, 0}));
         EXPECT_EQ(g.Triggers.front().StopTime, (CConfigTimeOfDay{1, 2, 3}));
         // No DaysOfWeek element means every day, which the save writes as -1. That stays distinct
         // from the explicit 127 of the other trigger.
         EXPECT_EQ(g.Triggers.front().DaysOfWeek, kEveryDay);
         EXPECT_FALSE(g.Triggers.front().AlwaysActive);
         // Parsing is lenient: from " 25: +70:99xyz" the blanks, the plus sign and the trailing
         // letters are passed over, and the numbers are not limited to real clock times. They are
         // saved as 25:70:99 and load again unchanged.
         EXPECT_EQ(g.Triggers.back().StartTime, (CConfigTimeOfDay{25, 70, 99}));
         EXPECT_EQ(g.Triggers.back().DaysOfWeek, 127u);
       },
       {"<tablogger:StartTime>08:05:00</tablogger:StartTime>", "<tablogger:StartTime>25:70:99</tablogger:StartTime>",
        "<tablogger:DaysOfWeek>-1</tablogger:DaysOfWeek>", "<tablogger:DaysOfWeek>127</tablogger:DaysOfWeek>"}},
      {"trigger kinds",
       ConfigurationXml(
           Group("g", Triggers(Trigger("none", "") + Trigger("both", "<AlwaysActive/>" + Absolute("1:1:1")) +
                               Trigger("broken", "<EventExpressionList><EventExpression>" + Start("s") +
                                                     "</EventExpression><EventExpression/></EventExpressionList>") +
                               Trigger("empty", "<EventExpressionList/>") +
                               Trigger("events", "<EventExpressionList><EventExpression>" + Start("s") +
                                                     "<TTE_STOP><DataType>3</DataType></TTE_STOP></EventExpression>"
                                                     "</EventExpressionList>")))),
       [](const CConfigDocument& d) {
         const auto& g = Only(d);
         // The trigger none has no kind and is dropped. In broken the second expression is empty,
         // which discards the whole trigger, including its good first expression. An expression
         // list without entries is accepted.
         ASSERT_EQ(TriggerNames(g), (std::vector<CString>{u"both", u"empty", u"events"}));
         auto it = g.Triggers.begin();
         // When both kinds are present the absolute times win, and the save writes no AlwaysActive
         // element.
         EXPECT_FALSE(it->AlwaysActive);
         EXPECT_EQ(it->StartTime, (CConfigTimeOfDay{1, 1, 1}));
         ++it;
         EXPECT_TRUE(it->Expressions.empty());
         // The row also expects 00:00:00 as a start time in the saved text, and the reloaded
         // trigger must still show no expressions and a zero time.
         EXPECT_EQ(it->StartTime, CConfigTimeOfDay{});
         ++it;
         ASSERT_EQ(it->Expressions.size(), 1u);
         const auto& e = it->Expressions.front();
         EXPECT_EQ(e.Start.ItemID, CString(u"s"));
         EXPECT_EQ(e.Start.TriggerCondition, 1003);
         EXPECT_EQ(e.Start.UpdateRateMS, 0);
         EXPECT_TRUE(e.Stop.ItemID.IsEmpty());  // and so the save leaves it out
         // An absent interval is no interval logging.
         EXPECT_EQ(it->LogOnIntervalMS, -1);
         // Absent means false here, while a new trigger logs on events.
         EXPECT_FALSE(it->LogOnEvent);
       },
       {"<tablogger:StartTime>00:00:00</tablogger:StartTime>", "<tablogger:TTE_START>"},
       {"TTE_STOP", "AlwaysActive"}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CConfigDocument document;
    CString error;
    // A failed load ends the whole test, so the rows after it do not run. The trace above names
    // the row at fault.
    ASSERT_EQ(LoadText(c.xml, document, error), S_OK) << paths::ToOs(static_cast<const WCHAR*>(error));
    c.check(document);
    const std::string saved = SaveText(document);
    for (const auto& text : c.savedHas) EXPECT_NE(saved.find(text), std::string::npos) << text << "\n" << saved;
    for (const auto& text : c.savedLacks) EXPECT_EQ(saved.find(text), std::string::npos) << text << "\n" << saved;
    // Starts from an empty document, so nothing from the first load can hide a value that the save
    // lost.
    CConfigDocument reloaded;
    ASSERT_EQ(CCfgArchive().LoadFile(&reloaded, Path().c_str(), Schema().c_str(), error), S_OK);
    c.check(reloaded);
  }
}

}  // namespace
}  // namespace nx::tablogger
