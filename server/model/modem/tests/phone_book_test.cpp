// The phone book: its entries, copies, and a channel taking a book with its tags.
#include "server/model/modem/phone_book.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/contract/tag_group.h"
#include "server/model/modem/phone_book_texts.h"
#include "server/model/persistence/tests/persistence_test_support.h"
#include "server/model/records/user_record_name.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// Checks phone book entries, the order of a book's name and number checks, and how a channel takes
// a book over and mirrors it as tags. Entry builds a heap entry that a test gives to a unique_ptr
// or to a book. PhoneBookTags reaches the tags that the channel keeps for its book, where the
// channel tests look for the effect of SetPhoneBook.
CPhoneBookEntry* Entry(const WCHAR* name, const WCHAR* number, const WCHAR* description = u"") {
  auto* entry = new CPhoneBookEntry;
  entry->SetName(name);
  entry->SetText(number);
  entry->SetDescription(description);
  return entry;
}

CTagTable& PhoneBookTags(CChannel& channel) {
  return *channel.GetInternalGroup(CChannel::kPhoneBookGroup)->GetTagTable();
}

TEST(PhoneBook, EntriesCompareExactly) {
  std::unique_ptr<CPhoneBookEntry> a(Entry(u"Office", u"555", u"Desk"));
  std::unique_ptr<CPhoneBookEntry> b(Entry(u"Office", u"555", u"Desk"));
  EXPECT_TRUE(*a == *b);
  // Equality minds case, unlike the taken-name check further down, where OFFICE collides with
  // Office.
  b->SetName(u"office");
  EXPECT_FALSE(*a == *b);
  std::unique_ptr<CPhoneBookEntry> copy(new CPhoneBookEntry(*a));
  EXPECT_TRUE(*copy == *a);
  EXPECT_FALSE(copy->IsInTable());
}

TEST(PhoneBook, EntryChangesMarkItModified) {
  CPhoneBookEntry entry;
  // Cleared first, so that only the setters below can raise the flag. The empty text equals the
  // one a new entry has and counts as no change.
  entry.SetModified(false);
  entry.SetText(u"");
  EXPECT_FALSE(entry.IsModified());
  entry.SetDescription(u"New");
  EXPECT_TRUE(entry.IsModified());
}

TEST(PhoneBook, EntryChecksInTheirOrder) {
  CPhoneBook book;
  CPhoneBookEntry* office = Entry(u"Office", u"555");
  book.Add(office);
  struct Case {
    const WCHAR* name;
    const WCHAR* number;
    const CPhoneBookEntry* entry;
    UINT message;
  };
  // The first three rows also have an empty number, so the message shows which check comes first.
  // In the last row the entry under edit is passed, so its own name does not count as taken.
  const Case cases[] = {
      {u"", u"", nullptr, kMsgNameEmpty},
      {u"_Line", u"", nullptr, kMsgNameReserved},
      {u"OFFICE", u"", nullptr, kMsgEntryNameTaken},
      {u"Plant", u"", nullptr, kMsgEntryNumberEmpty},
      {u"Plant", u"1", nullptr, 0},
      {u"office", u"1", office, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(book.CheckEntry(c.entry, c.name, c.number), c.message) << std::u16string(c.name).size();
  }
}

TEST(PhoneBook, ChannelTakesADifferentBookAndKeepsItsTagsInLine) {
  ChannelOnDriver fixture(DriverSpec{});
  CChannel& channel = fixture.channel;
  CPhoneBook first;
  first.Add(Entry(u"Office", u"555"));
  first.Add(Entry(u"Plant", u"777"));
  channel.SetPhoneBook(first);
  ASSERT_EQ(PhoneBookTags(channel).GetCount(), 2);
  auto* plant = static_cast<CTag*>(PhoneBookTags(channel).Find(u"Plant"));
  // The count of 1 is what keeps this tag when the second book has no Plant; it is given back at
  // the end.
  plant->UpdateActiveRefCount(1);  // a client reads it

  channel.SetModified(false);
  channel.SetPhoneBook(first);
  EXPECT_FALSE(channel.IsModified()) << "an equal book changes nothing";

  CPhoneBook second;
  second.Add(Entry(u"Office", u"556"));
  channel.SetPhoneBook(second);
  EXPECT_TRUE(channel.IsModified());
  ASSERT_EQ(channel.GetPhoneBook().GetCount(), 1);
  EXPECT_EQ(PhoneBookTags(channel).Find(u"Plant"), plant) << "a tag in use stays";
  auto* office = static_cast<CInternalTag*>(PhoneBookTags(channel).Find(u"Office"));
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(TextOf(office->GetValue()), u"556");
  plant->UpdateActiveRefCount(-1);
}

TEST(PhoneBook, ChannelCopyTakesTheBook) {
  ChannelOnDriver fixture(DriverSpec{});
  CPhoneBook book;
  book.Add(Entry(u"Office", u"555", u"Desk"));
  fixture.channel.SetPhoneBook(book);
  CChannel copy(fixture.channel);
  ASSERT_EQ(copy.GetPhoneBook().GetCount(), 1);
  // Different pointers: the copy has entries of its own rather than sharing them.
  EXPECT_NE(copy.GetPhoneBook().GetEntry(0), fixture.channel.GetPhoneBook().GetEntry(0));
  EXPECT_EQ(std::u16string(copy.GetPhoneBook().GetEntry(0)->GetDescription()), u"Desk");
  EXPECT_EQ(PhoneBookTags(copy).GetCount(), 1);
}

}  // namespace
}  // namespace nx::model::records_test
