// The configuration's rules: defaults, what marks it modified, pasted records and the
// dialogs' checks.
#include "plugins/oracle/oralink/messages.h"
#include "plugins/oracle/oralink/tests/fake_host.h"
#include "plugins/oracle/oralink/time_zones.h"
#include "tests/support/scoped_environment.h"

namespace nx::oralink::test {
namespace {

using ModelTest = ConnectorTest;

// The stream writes a version into each record's head, so the two defaults matter to the loader: a
// new connection is version 1, a form that carries the good-updates flag, while a new item stays
// at version 0.
TEST_F(ModelTest, NewRecordsHaveTheirDefaults) {
  CHubConnection moc;
  EXPECT_TRUE(moc.IsEnabled());
  EXPECT_TRUE(moc.GetGoodUpdatesOnly());
  EXPECT_TRUE(moc.GetUserName().IsEmpty());
  EXPECT_TRUE(moc.GetTimeZone().IsEmpty());
  EXPECT_EQ(moc.GetVersion(), 1);
  CMesConnection mes;
  EXPECT_TRUE(mes.GetApplicationUserId().IsEmpty());
  CMesItem item;
  EXPECT_TRUE(item.GetExpireRate().IsEqual(1, CRate::kMinutes));
  EXPECT_EQ(item.GetVersion(), 0);
}

TEST_F(ModelTest, SettingAFieldToItsValueMarksNothing) {
  CHubConnection* line = AddMoc(u"Line");
  CMesItem* item = AddMesItem(AddMes(u"Plant"), u"A.B");
  // Adding the records above may have left flags set at several levels. The clearing therefore
  // covers the connection table, each connection, its item table and each item, so that a later
  // nonzero answer can come only from the setters below.
  plugin.Connections().SetModified(false);
  for (int i = 0; i < plugin.Connections().GetCount(); ++i) {
    auto* connection = static_cast<COracleConnection*>(plugin.Connections().GetAt(i));
    connection->Items().SetModified(false);
    for (int j = 0; j < connection->Items().GetCount(); ++j) connection->Items().GetAt(j)->SetModified(false);
    connection->SetModified(false);
  }
  // These are the values the records already hold, including the item's default expiry of one
  // minute, so the setters must compare before they mark. SetExpireRate still answers true here,
  // because its result means that the rate was accepted and not that it changed.
  line->SetUserName(u"scott");
  line->SetPassword(u"tiger");
  line->SetEnabled(true);
  line->SetGoodUpdatesOnly(true);
  EXPECT_TRUE(item->SetExpireRate(1, CRate::kMinutes));
  // Starting at 1 shows that the call writes the answer itself when nothing was changed.
  int modified = 1;
  EXPECT_EQ(plugin.IsConfigured(&modified), 1);
  EXPECT_EQ(modified, 0);
  line->SetUserName(u"Scott");
  EXPECT_EQ(plugin.IsConfigured(&modified), 1);
  EXPECT_EQ(modified, 1) << "texts compare with case";
}

TEST_F(ModelTest, PastedRecordsAreRenamedReplacedOrRefused) {
  AddMoc(u"line1");
  // Names clash without regard to case, so the pasted "Line1" meets "line1". The number at its end
  // is raised until the name is free, which gives "Line2", and the paste succeeds.
  auto* pasted = new CHubConnection();
  pasted->SetName(u"Line1");
  EXPECT_EQ(plugin.AddObject(nullptr, pasted, true), 1);
  EXPECT_EQ(pasted->GetName(), CString(u"Line2"));

  // An item's name is a tag reference, so a clash cannot be solved by renaming: "a.b" takes the
  // place of "A.B" and the count stays at 1. The old pointer is compared below but not
  // dereferenced, since the table no longer holds that item.
  CHubItem* first = AddHubItem(pasted, u"A.B");
  auto* again = new CHubItem();
  again->SetName(u"a.b");
  EXPECT_EQ(plugin.AddObject(pasted, again, true), 1);
  EXPECT_EQ(pasted->Items().GetCount(), 1) << "the old item left for the runtime to deregister";
  EXPECT_EQ(pasted->Items().GetAt(0), again);
  EXPECT_NE(first, again);

  // An MES item does not belong in a MOC connection: the paste answers 0 and leaves the items as
  // they were.
  auto* wrongKind = new CMesItem();
  wrongKind->SetName(u"C");
  EXPECT_EQ(plugin.AddObject(pasted, wrongKind, true), 0);
  EXPECT_EQ(pasted->Items().GetCount(), 1);

  // Deleted and made again at once: the deleted one has left the table.
  plugin.DeleteObject(pasted);
  AddMoc(u"Line2");
  EXPECT_EQ(plugin.Connections().GetCount(), 2);
}

TEST_F(ModelTest, TheDialogsChecks) {
  AddMoc(u"Line");
  struct NameCase {
    const char16_t* name;
    const char16_t* message;
  };
  // An empty message means the name is accepted. "LINE" clashes with the existing "Line" although
  // the case differs, and a space inside a name is allowed.
  const NameCase names[] = {
      {u"",
       u"Names must contain one or more characters and can not contain periods, double quotations or start with "
       u"an underscore."},
      {u"_hidden",
       u"Names must contain one or more characters and can not contain periods, double quotations or "
       u"start with an underscore."},
      {u"LINE", u"A connection with the name 'LINE' already exists."},
      {u"Line 2", u""},
  };
  for (const NameCase& c : names)
    EXPECT_EQ(std::u16string(CheckConnectionName(plugin.Connections(), c.name, nullptr)), c.message)
        << nx::text::Utf16ToUtf8(c.name);
  EXPECT_TRUE(CheckConnectionName(plugin.Connections(), u"LINE", plugin.Connections().GetAt(0)).IsEmpty())
      << "the record being edited keeps its own name";

  struct RateCase {
    DWORD rate;
    DWORD resolution;
    bool accepted;
  };
  // The upper limit follows from a 32-bit count of milliseconds, at most 4,294,967,295. 49 days
  // are 4,233,600,000 and fit, 50 days are 4,320,000,000 and do not; 4,294,967 seconds fit, and
  // one second more is too many.
  const RateCase rates[] = {{5, CRate::kMilliseconds, false}, {10, CRate::kMilliseconds, true},
                            {49, CRate::kDays, true},         {50, CRate::kDays, false},
                            {4294967, CRate::kSeconds, true}, {4294968, CRate::kSeconds, false}};
  for (const RateCase& c : rates)
    EXPECT_EQ(CheckExpireRate(c.rate, c.resolution).IsEmpty(), c.accepted) << c.rate << " " << c.resolution;
  EXPECT_EQ(std::u16string(CheckExpireRate(50, CRate::kDays)),
            u"The rate must be within the range of 10 milliseconds and 49 days.");
}

// The connection dialog's zone list: every key, the machine's own zone as the current key
// (a zone sharing its standard time with others, too), and each key's display text.
TEST(TimeZones, TheListNamesTheMachinesZoneAndEveryKeysText) {
  struct Case {
    const char* tz;
    const char16_t* current;
  };
  // Brisbane and Sydney share their standard offset and differ in daylight saving, so matching by
  // offset alone could pick the wrong key. A TZ value that names no zone falls back to Etc/UTC.
  const Case cases[] = {{"Europe/Berlin", u"Europe/Berlin"},
                        {"Australia/Brisbane", u"Australia/Brisbane"},
                        {"Australia/Sydney", u"Australia/Sydney"},
                        {"Not/A_Zone", u"Etc/UTC"}};
  for (const Case& c : cases) {
    const nx::test::ScopedEnvironment tz("TZ", c.tz);
    CStringArray keys;
    // Both outputs start with old content to show that the call replaces it instead of appending.
    CString current(u"stale");
    keys.Add(u"stale");
    ASSERT_TRUE(EnumTimeZones(keys, current));
    EXPECT_EQ(std::u16string(current), c.current) << c.tz;
    EXPECT_GT(keys.GetSize(), 300);
    EXPECT_NE(std::u16string(keys.GetAt(0)), u"stale");
  }
  struct Display {
    const char16_t* key;
    bool found;
    const char16_t* text;
  };
  // A Windows zone name gives the same text as the key it maps to. An empty or unknown key answers
  // false and clears the text.
  const Display displays[] = {{u"Europe/Berlin", true, u"(UTC+01:00) Europe/Berlin (Central European Time)"},
                              {u"W. Europe Standard Time", true, u"(UTC+01:00) Europe/Berlin (Central European Time)"},
                              {u"", false, u""},
                              {u"Removed Standard Time", false, u""}};
  for (const Display& d : displays) {
    CString text(u"stale");
    EXPECT_EQ(GetTimeZoneDisplayName(d.key, text), d.found);
    EXPECT_EQ(std::u16string(text), d.text);
  }
  TIME_ZONE_INFORMATION zone{};
  // A nonzero bias beforehand proves that a failed load resets the structure.
  zone.Bias = 1;
  EXPECT_FALSE(LoadTimeZoneInformation(u"Removed Standard Time", zone));
  EXPECT_EQ(zone.Bias, 0) << "the zone is left all zero";
}

TEST(Messages, ArgumentsAreCopiedAsTheyAre) {
  // The arguments contain format specifiers of their own, which must come out as plain text: a
  // second formatting pass over the result would look for arguments that do not exist.
  EXPECT_EQ(std::u16string(MessageText(kMsgUpdateMocItem, u"A.%s", u"L%d", "ORA-1")),
            u"Failed to send data update for MOC item 'A.%s' on connection  'L%d' with the Oracle interface (ORA-1).");
}

}  // namespace
}  // namespace nx::oralink::test
