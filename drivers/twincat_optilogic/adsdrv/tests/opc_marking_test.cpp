/*
 * Checks which symbols and members are marked for OPC, and with what access, from two sources: the
 * property lists of a symbol file and markers written inside comments. Both combine an OPC value
 * of 1 with an optional filter text, and both take the access from property 0005. The functions
 * are called directly with literal input, so the tests need no file or device.
 */
#include "drivers/twincat_optilogic/adsdrv/generation/opc_marking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::adsdrv {
namespace {

using Properties = std::vector<TpyProperty>;

TEST(AdsOpcMarking, PropertyListsMarkWithOpcOneAndTheFilter) {
  struct Case {
    const char* name;
    Properties properties;
    // Counts only when the member has no properties at all. In "OPC 0" the parent is marked and
    // the member still is not; in "no list inherits" the parent's mark holds even though a filter
    // is set.
    bool parentMark;
    std::u16string filter;
    bool marked;
  };
  const Case cases[] = {
      {"OPC 1, no filter", {{u"OPC", u"1"}}, false, u"", true},
      {"OPC with spaces in name and value", {{u" opc ", u" 1 "}}, false, u"", true},
      {"OPC 0", {{u"OPC", u"0"}}, true, u"", false},
      {"filter set, none given", {{u"OPC", u"1"}}, false, u"LINE1", false},
      {"filter equal without letter case", {{u"OPC_FILTER", u"  line1\t"}, {u"OPC", u"1"}}, false, u"LINE1", true},
      {"filter differs", {{u"OPC", u"1"}, {u"OPC_FILTER", u"LINE2"}}, false, u"LINE1", false},
      {"OPC FILTER with a space is ignored", {{u"OPC FILTER", u"LINE1"}, {u"OPC", u"1"}}, false, u"LINE1", false},
      {"no list inherits", {}, true, u"LINE1", true},
      {"no list, no parent", {}, false, u"", false},
      {"OPC_PROP is no mark", {{u"OPC_PROP[0005]", u"1"}}, false, u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MembersPassOpcFilter(c.properties, c.parentMark, c.filter), c.marked) << c.name;
  }
}

TEST(AdsOpcMarking, PropertyFiveGivesTheAccess) {
  struct Case {
    Properties properties;
    // The fallback passed below is 7, and it comes back only for an empty list. A list without
    // property 0005 gives read/write instead.
    std::uint8_t member;
    std::uint8_t symbol;
  };
  // The third list separates the two functions: 4 under the lower-case name followed by 1 under
  // the upper-case one is read-only for a member but read/write for a symbol.
  const Case cases[] = {
      {{{u"OPC_PROP[0005]", u"1"}}, kOpcReadOnly, kOpcReadOnly},
      {{{u"OPC_PROP [0005]", u" 2 "}}, kOpcWriteOnly, kOpcWriteOnly},
      {{{u"opc_prop[0005]", u"4"}, {u"OPC_PROP[0005]", u"1"}}, kOpcReadOnly, kOpcReadWrite},
      {{{u"OPC", u"1"}}, kOpcReadWrite, kOpcReadWrite},
      {{}, 7, kOpcReadWrite},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetMemberOpcAccess(c.properties, 7), c.member);
    EXPECT_EQ(SymbolOpcAccess(c.properties), c.symbol);
  }
}

TEST(AdsOpcMarking, CommentsMarkWithTheirMarkers) {
  struct Case {
    std::u16string comment;
    std::u16string filter;
    bool marked;
    // Checked for unmarked comments too: the access does not depend on the mark and is read/write
    // unless the comment says otherwise.
    std::uint8_t access;
  };
  // With a filter set, OPC:1 alone is not enough: the comment must also carry an OPC_FILTER that
  // equals it, letter case aside.
  const Case cases[] = {
      {u"Motor speed ~ (OPC : 1 : visible)", u"", true, kOpcReadWrite},
      {u"~(opc:1)", u"", true, kOpcReadWrite},
      {u"Motor speed", u"", false, kOpcReadWrite},
      {u"~(OPC:0:)", u"", false, kOpcReadWrite},
      {u"~(OPC:1: OPC_FILTER: line1 :)", u"LINE1", true, kOpcReadWrite},
      {u"~(OPC:1: OPC_FILTER: line2 :)", u"LINE1", false, kOpcReadWrite},
      {u"~(OPC:1:)", u"LINE1", false, kOpcReadWrite},
      {u"~(OPC:1: OPC_PROP[0005]: 2 :)", u"", true, kOpcWriteOnly},
      {u"~(OPC:1: OPC_PROP[0005]:1)", u"", true, kOpcReadOnly},
      {u"~(OPC:1: OPC_PROP[0005]: 4 :)", u"", true, kOpcReadWrite},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PassesOpcFilter(c.comment, c.filter), c.marked) << std::string(c.comment.begin(), c.comment.end());
    EXPECT_EQ(GetOpcAccessRights(c.comment), c.access) << std::string(c.comment.begin(), c.comment.end());
  }
}

// Whichever of the two ends comes first counts, so "A) :" gives "A". Outer spaces are dropped and
// inner ones kept, and a value with no end after it gives an empty text.
TEST(AdsOpcMarking, MarkerValuesEndAtTheNextColonOrParenthesis) {
  EXPECT_EQ(ExtractMarkerValue(u"OPC_FILTER: A B :X", 0), u"A B");
  EXPECT_EQ(ExtractMarkerValue(u"OPC_FILTER:A) :", 0), u"A");
  EXPECT_EQ(ExtractMarkerValue(u"OPC_FILTER:A :B)", 0), u"A");
  EXPECT_EQ(ExtractMarkerValue(u"OPC_FILTER:A", 0), u"");
  EXPECT_EQ(ExtractMarkerValue(u"OPC_FILTER", 0), u"");
  // Only the marker is cut; the space before it stays.
  EXPECT_EQ(StripCommentMarker(u"Speed ~(OPC:1:)"), u"Speed ");
  EXPECT_EQ(StripCommentMarker(u"Speed"), u"Speed");
}

}  // namespace
}  // namespace nx::adsdrv
