// The settings records and the exception: own copies of every string, none staying none,
// and assignment that leaves self-assignment alone.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "plugins/oracle/oraiface/tests/layer_support.h"

namespace nx::oraiface::test {
namespace {

TEST(Records, LayerSettingsKeepTheirOwnCopies) {
  vextconfig empty;
  EXPECT_EQ(empty.getLogFunc(), nullptr);
  EXPECT_EQ(empty.getItemPrependIdentifier(), nullptr);
  EXPECT_EQ(empty.getStoragePath(), nullptr);
  EXPECT_FALSE(empty.getDbIsDisabled());
  std::u16string prefix = u"P.";
  vextconfig config(&LogLines::Log);
  config.setItemPrependIdentifier(prefix.c_str());
  config.setDbIsDisabled(true);
  // Overwrites the caller's buffer in place; had the record kept the pointer, it would now read
  // "X.".
  prefix[0] = u'X';
  EXPECT_EQ(std::u16string(config.getItemPrependIdentifier()), u"P.");
  vextconfig copy(config);
  // Different addresses show that the copy has its own buffer, so neither object can free the
  // other's.
  EXPECT_NE(copy.getItemPrependIdentifier(), config.getItemPrependIdentifier());
  EXPECT_EQ(copy.getStoragePath(), nullptr);
  EXPECT_TRUE(copy.getDbIsDisabled());
  EXPECT_EQ(copy.getLogFunc(), &LogLines::Log);
  vextconfig assigned;
  // The target starts with a path and the source has none, so assignment must clear the old value
  // and not merely skip the null.
  assigned.setStoragePath(u"/old");
  assigned = config;
  EXPECT_EQ(assigned.getStoragePath(), nullptr);
  EXPECT_EQ(std::u16string(assigned.getItemPrependIdentifier()), u"P.");
  // The reference hides the self-assignment from compiler warnings. An operator that freed its
  // strings before copying them would lose the prefix here.
  auto& self = assigned;
  assigned = self;
  EXPECT_EQ(std::u16string(assigned.getItemPrependIdentifier()), u"P.");
  assigned.setItemPrependIdentifier(nullptr);
  EXPECT_EQ(assigned.getItemPrependIdentifier(), nullptr);
}

TEST(Records, ConnectionSettingsKeepTheirOwnCopies) {
  vextdbconfig empty;
  EXPECT_EQ(empty.getDbType(), vextdbconfig::MTH);
  EXPECT_EQ(empty.getDbUserName(), nullptr);
  EXPECT_FALSE(empty.getDoConvTZ());
  // Each round leaves out one of the three strings, and one null is enough for the constructor to
  // throw. An empty string is not a null: the PostgreSQL tests connect with an empty password.
  for (const auto& arguments :
       {std::tuple<const char*, const char*, const char*>{nullptr, "p", "c"}, {"u", nullptr, "c"}, {"u", "p", nullptr}})
    EXPECT_EQ(Message([&] {
                const auto& [user, password, connect] = arguments;
                vextdbconfig(user, password, connect, vextdbconfig::MES);
              }),
              "vextconfig: invalid arguments.");
  char user[] = "scott";
  vextdbconfig settings(user, "tiger", "orcl", vextdbconfig::MES);
  user[0] = 'x';
  EXPECT_STREQ(settings.getDbUserName(), "scott");
  EXPECT_EQ(settings.getMESUserName(), nullptr);
  TIME_ZONE_INFORMATION zone{};
  // Bias is in minutes and is added to local time to get UTC, so -60 is one hour ahead of UTC.
  zone.Bias = -60;
  settings.setDestinationTimezone(&zone);
  settings.setMESUserName("mes");
  EXPECT_TRUE(settings.getDoConvTZ());
  vextdbconfig copy(settings);
  EXPECT_STREQ(copy.getMESUserName(), "mes");
  EXPECT_NE(copy.getMESUserName(), settings.getMESUserName());
  EXPECT_EQ(copy.getConvTZI()->Bias, -60);
  EXPECT_EQ(copy.getDbType(), vextdbconfig::MES);
  // Every field differs from the source beforehand, so a member missed by the assignment would
  // show its old value.
  vextdbconfig assigned("a", "b", "c", vextdbconfig::MTH);
  assigned.setMESUserName("other");
  assigned = settings;
  EXPECT_STREQ(assigned.getDbConnectString(), "orcl");
  EXPECT_STREQ(assigned.getMESUserName(), "mes");
  auto& self = assigned;
  assigned = self;
  EXPECT_STREQ(assigned.getDbPassword(), "tiger");
  // Passing null switches the conversion off and also resets the stored zone, taking Bias from -60
  // back to 0.
  assigned.setDestinationTimezone(nullptr);
  EXPECT_FALSE(assigned.getDoConvTZ());
  EXPECT_EQ(assigned.getConvTZI()->Bias, 0);
  assigned.setMESUserName(nullptr);
  EXPECT_EQ(assigned.getMESUserName(), nullptr);
}

TEST(Records, ExceptionsCopyTheirMessage) {
  char text[] = "first";
  vextexception error(text);
  text[0] = 'x';
  EXPECT_STREQ(error.getMessage(), "first");
  vextexception copy(error);
  // Exceptions are copied when thrown by value, so each copy needs a message buffer that survives
  // the destruction of the other.
  EXPECT_NE(copy.getMessage(), error.getMessage());
  vextexception other("second");
  other = error;
  EXPECT_STREQ(other.getMessage(), "first");
  auto& self = other;
  other = self;
  EXPECT_STREQ(other.getMessage(), "first");
}

}  // namespace
}  // namespace nx::oraiface::test
