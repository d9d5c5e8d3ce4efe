// The layout file: what the client writes it reads back the same, and bytes of any other
// shape are refused with a reason and leave no half-read layout.
#include "tools/opctarvel/core/layout_file.h"

#include <gtest/gtest.h>

#include "platform/text/utf.h"

namespace nx::opctarvel {
namespace {

// Writes two servers and compares field by field what is read back, so a setting lost on either
// side shows up under its own name.
TEST(LayoutFile, ReadsBackWhatItWrote) {
  Layout layout;
  LayoutServer server{u"Nx.Test.1", {}};
  // The settings stand in the order name, update rate, deadband, active. 2.5 has an exact binary
  // form, so the deadband can be compared for equality below.
  server.groups.push_back({{u"Simulator.Functions", 100, 2.5f, true}, {{u"Simulator.Functions.Ramp", true}}});
  // The name holds the five characters that XML reserves and one letter outside ASCII, so both the
  // escaping and the UTF-8 conversion are on trial. The group is inactive, unlike the default, so
  // a dropped flag would be noticed.
  server.groups.push_back({{u"Memory <&\"'> \u00e9", 1000, 0.0f, false},
                           {{u"Memory.Setpoints.Setpoint", false}, {u"Memory.Setpoints.Mode", true}}});
  layout.servers.push_back(server);
  // A server without groups must come back as well, and in second place.
  layout.servers.push_back({u"Nx.Other.1", {}});

  Layout read;
  std::string problem;
  ASSERT_TRUE(ReadLayout(WriteLayout(layout), read, problem)) << problem;
  // The sizes are asserted and not just expected, because the lines after them index into the
  // vectors.
  ASSERT_EQ(read.servers.size(), 2u);
  EXPECT_EQ(read.servers[1].progId, u"Nx.Other.1");
  const LayoutServer& back = read.servers[0];
  EXPECT_EQ(back.progId, u"Nx.Test.1");
  ASSERT_EQ(back.groups.size(), 2u);
  for (std::size_t g = 0; g < 2; ++g) {
    const LayoutGroup& want = server.groups[g];
    const LayoutGroup& got = back.groups[g];
    EXPECT_EQ(got.settings.name, want.settings.name);
    EXPECT_EQ(got.settings.updateRate, want.settings.updateRate);
    EXPECT_EQ(got.settings.deadband, want.settings.deadband);
    EXPECT_EQ(got.settings.active, want.settings.active);
    ASSERT_EQ(got.items.size(), want.items.size());
    for (std::size_t i = 0; i < want.items.size(); ++i) {
      EXPECT_EQ(got.items[i].itemId, want.items[i].itemId);
      EXPECT_EQ(got.items[i].active, want.items[i].active);
    }
  }
}

// A group with only a name and an item with only an ID are valid; the reader fills in the rest.
TEST(LayoutFile, TakesDefaultsForLeftOutSettings) {
  Layout read;
  std::string problem;
  // The line break and blanks between the group and its item are part of the bytes: white space
  // between elements is accepted, while the next test has real text there refused.
  ASSERT_TRUE(ReadLayout(R"(<OpcTestClientLayout version="1"><Server progId="P"><Group name="G">
                            <Item itemId="A.B"/></Group></Server></OpcTestClientLayout>)",
                         read, problem))
      << problem;
  const LayoutGroup& group = read.servers.at(0).groups.at(0);
  // These are the defaults that a file relies on when it leaves the attributes out, so changing
  // one changes how such files are read.
  EXPECT_EQ(group.settings.updateRate, 1000u);
  EXPECT_EQ(group.settings.deadband, 0.0f);
  EXPECT_TRUE(group.settings.active);
  EXPECT_TRUE(group.items.at(0).active);
}

TEST(LayoutFile, RefusesBytesOfAnyOtherShape) {
  // Puts the group into an otherwise valid file, so that a refusal can come only from the group
  // itself.
  const auto wrap = [](const std::string& group) {
    return R"(<OpcTestClientLayout version="1"><Server progId="P">)" + group + "</Server></OpcTestClientLayout>";
  };
  // Several cases sit right at a limit: 4294967296 is one more than 32 bits hold, and 100.5 is
  // just over the highest deadband. "nan" is there because it compares false with both ends of a
  // range, so a test that only looks for values below 0 or above 100 would let it through.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not XML", "<OpcTestClientLayout"},
      {"empty", ""},
      {"another root", R"(<Layout version="1"/>)"},
      {"no version", "<OpcTestClientLayout/>"},
      {"another version", R"(<OpcTestClientLayout version="2"/>)"},
      {"a root in a namespace", R"(<x:OpcTestClientLayout xmlns:x="urn:x" version="1"/>)"},
      {"a stranger element", R"(<OpcTestClientLayout version="1"><Group name="G"/></OpcTestClientLayout>)"},
      {"text among the servers", R"(<OpcTestClientLayout version="1">text</OpcTestClientLayout>)"},
      {"a server without ProgID", R"(<OpcTestClientLayout version="1"><Server/></OpcTestClientLayout>)"},
      {"a group without name", wrap(R"(<Group/>)")},
      {"a negative rate", wrap(R"(<Group name="G" updateRate="-1"/>)")},
      {"a rate past 32 bits", wrap(R"(<Group name="G" updateRate="4294967296"/>)")},
      {"a rate with trailing text", wrap(R"(<Group name="G" updateRate="100ms"/>)")},
      {"a deadband over 100", wrap(R"(<Group name="G" deadband="100.5"/>)")},
      {"a deadband that is no number", wrap(R"(<Group name="G" deadband="nan"/>)")},
      {"a flag of another kind", wrap(R"(<Group name="G" active="yes"/>)")},
      {"an item without ID", wrap(R"(<Group name="G"><Item/></Group>)")},
      {"an item with content", wrap(R"(<Group name="G"><Item itemId="A"><Item itemId="B"/></Item></Group>)")},
      {"an entity", R"(<!DOCTYPE x [<!ENTITY e "x">]><OpcTestClientLayout version="1">&e;</OpcTestClientLayout>)"},
  };
  for (const auto& c : cases) {
    Layout read;
    // A server is put in beforehand, so the last check proves that a refusal empties the layout
    // and does not merely leave it untouched.
    read.servers.push_back({u"stale", {}});
    std::string problem;
    EXPECT_FALSE(ReadLayout(c.bytes, read, problem)) << c.name;
    // The reason is shown to the user, so a refusal without one fails the test too.
    EXPECT_FALSE(problem.empty()) << c.name;
    EXPECT_TRUE(read.servers.empty()) << c.name;
  }
}

}  // namespace
}  // namespace nx::opctarvel
