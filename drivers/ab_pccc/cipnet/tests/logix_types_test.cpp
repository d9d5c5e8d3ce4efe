#include "drivers/ab_pccc/cipnet/generation/logix_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/generation/logix_catalogue.h"

namespace nx::cipnet {
namespace {

TEST(LogixTypes, PredefinedNamesNeedTheCatalogueAndMatchExactly) {
  LogixDataType dictionary;
  ASSERT_EQ(BuiltCatalogue(), nullptr) << "each test runs in a process of its own";
  EXPECT_EQ(dictionary.FindType(u"TIMER"), nullptr);
  ASSERT_NE(dictionary.FindType(u"BOOL"), nullptr);
  EXPECT_EQ(dictionary.FindType(u"DREAL")->ServerDataType(), 9);
  EXPECT_EQ(dictionary.FindType(u"LINT")->ServerDataType(), 12);

  const StructCatalogue& catalogue = ImportCatalogue();
  LogixDataType other;
  const LogixDataType* timer = dictionary.FindType(u"TIMER");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(other.FindType(u"TIMER"), timer);
  EXPECT_EQ(catalogue.Find(u"TIMER"), timer);

  EXPECT_EQ(dictionary.FindType(u"timer"), nullptr);
  const LogixDataType& own = dictionary.FindOrAddType(u"Timer");
  EXPECT_NE(&own, timer);
  EXPECT_EQ(dictionary.FindType(u"timer"), &own);
  EXPECT_EQ(&dictionary.FindOrAddType(u"TIMER"), timer);
  EXPECT_EQ(&dictionary.FindOrAddType(u"TIMER2"), &dictionary.FindOrAddType(u"timer2"));
  EXPECT_EQ(dictionary.TypeCount(), 2u);
  EXPECT_EQ(dictionary.OwnType(*timer), nullptr) << "catalogue entries are not the dictionary's to change";
}

TEST(LogixTypes, CatalogueEntriesAndTheirMembers) {
  const StructCatalogue& catalogue = ImportCatalogue();
  std::size_t withMembers = 0;
  for (const auto& entry : catalogue.Entries()) {
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsBuiltIn());
    EXPECT_EQ(entry->ServerDataType(), -1);
    if (entry->MemberCount() > 0) ++withMembers;
  }
  EXPECT_EQ(withMembers, 26u);
  const struct {
    std::u16string_view name;
    std::size_t members;
  } counts[] = {{u"ALARM_ANALOG", 104}, {u"AXIS", 69},  {u"MESSAGE", 30},    {u"PID", 51},
                {u"PHASE", 47},         {u"SCALE", 14}, {u"CAM_PROFILE", 1}, {u"AXIS_SERVO", 0}};
  for (const auto& c : counts) EXPECT_EQ(catalogue.Find(c.name)->MemberCount(), c.members);

  std::vector<std::u16string> walk;
  std::vector<std::uint32_t> positions;
  for (const auto& member : catalogue.Find(u"TIMER")->MembersFromHead()) {
    walk.push_back(member->name);
    positions.push_back(member->position);
  }
  EXPECT_EQ(walk, (std::vector<std::u16string>{u"DN", u"TT", u"EN", u"ACC", u"PRE"}));
  EXPECT_EQ(positions, (std::vector<std::uint32_t>{4, 3, 2, 1, 0}));

  LogixDataType dictionary;
  const LogixDataType* text = dictionary.FindType(u"STRING");
  EXPECT_TRUE(text->IsStringFamily());
  EXPECT_EQ(text->MemberCount(), 2u);
  const LogixDataType& message = *catalogue.Find(u"MESSAGE");
  EXPECT_EQ(message.FindMember(u"Path")->type, text);
  EXPECT_EQ(message.FindMember(u"RemoteElement")->type, text);
  const LogixDataType& stringEntry = *text;
  EXPECT_EQ(stringEntry.FindMember(u"DATA")->dimensions[0], 82u);
  EXPECT_EQ(stringEntry.FindMember(u"DATA")->type, dictionary.FindType(u"SINT"));
  const LogixDataType& routine = *catalogue.Find(u"EXT_ROUTINE_CONTROL");
  EXPECT_EQ(routine.FindMember(u"ParameterDefs")->type, catalogue.Find(u"EXT_ROUTINE_PARAMETERS"));
  EXPECT_EQ(routine.FindMember(u"ParameterDefs")->dimensions[0], 10u);
  EXPECT_EQ(routine.FindMember(u"ReturnParamDef")->dimensions[0], 0u);
}

TEST(LogixTypes, TypeCodes) {
  LogixDataType dictionary;
  const LogixDataType* boolType = dictionary.FindType(u"BOOL");
  for (const std::uint16_t code : {0x00C1, 0x01C1, 0x07C1, 0x00D3})
    EXPECT_EQ(dictionary.FindTypeByCode(code), boolType);
  EXPECT_EQ(dictionary.FindTypeByCode(0x08C1), nullptr);
  EXPECT_EQ(dictionary.FindTypeByCode(0xC4), dictionary.FindType(u"DINT"));
  EXPECT_EQ(dictionary.FindTypeByCode(0xCB), dictionary.FindType(u"DREAL"));

  LogixDataType& placeholder = *dictionary.OwnType(dictionary.FindOrAddType(u"Udt"));
  placeholder.SetTypeWord(0x8FCE);
  EXPECT_EQ(placeholder.TypeCode(), 0xFCE);
  EXPECT_TRUE(placeholder.IsStructure());
  EXPECT_FALSE(placeholder.IsAtomic(false));
  EXPECT_FALSE(placeholder.IsAtomic(true));
  EXPECT_TRUE(boolType->IsAtomic(true));
  EXPECT_EQ(dictionary.FindTypeByCode(0xFCE), &placeholder);
  LogixDataType& wide = *dictionary.OwnType(dictionary.FindOrAddType(u"Wide"));
  wide.SetTypeWord(0x08C1);
  EXPECT_EQ(dictionary.FindTypeByCode(0x08C1), &wide);
  ImportCatalogue();
  EXPECT_EQ(dictionary.FindTypeByCode(0), nullptr) << "catalogue entries have no type code";
}

TEST(LogixTypes, MembersAndRemoval) {
  LogixDataType dictionary;
  LogixDataType& udt = *dictionary.OwnType(dictionary.FindOrAddType(u"Udt"));
  const LogixDataType& dint = *dictionary.FindType(u"DINT");
  udt.AddMember(dint, u"PRE", 3);
  LogixTypeMember& again = udt.AddMember(*dictionary.FindType(u"REAL"), u"pre", 7);
  EXPECT_EQ(udt.MemberCount(), 1u);
  EXPECT_EQ(again.type, &dint);
  EXPECT_EQ(again.dimensions[0], 3u);
  LogixTypeMember& acc = udt.AddMember(dint, u"ACC");
  acc.memberNumber = 9;
  EXPECT_EQ(udt.FindMemberByNumber(9), &acc);
  udt.RemoveMember(acc);
  EXPECT_EQ(udt.FindMember(u"ACC"), nullptr);

  const LogixDataType& second = dictionary.FindOrAddType(u"Second");
  dictionary.RemoveType(second);
  EXPECT_EQ(dictionary.FindType(u"Second"), nullptr);
  dictionary.ClearTypes();
  EXPECT_EQ(dictionary.TypeCount(), 0u);
  EXPECT_EQ(dictionary.FindType(u"DINT"), &dint);
}

}  // namespace
}  // namespace nx::cipnet
