// Legacy ".kdp" channels and phone books, hand-built as their archives hold them.
#include <gtest/gtest.h>

#include <string>

#include "common/contract/tag_group.h"
#include "platform/bytes/byte_reader.h"
#include "server/model/modem/phone_book.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/tests/persistence_test_support.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// One phone book entry as PhoneBook() writes it. The flag reaches the archive from layout 3 on, so
// under layouts 1 and 2 its value has no effect on the bytes.
struct LegacyEntry {
  std::u16string name;
  std::u16string number;
  std::uint32_t flag;
};

// Appends to the archive it is given and returns that same object, so a call can be nested
// directly in LoadBook(). Layout 1 starts with a bare count, while the other layouts start with a
// list head that carries the layout number. The texts and zero words between name and number are
// filler that keeps the number at its place.
ArchiveBytes& PhoneBook(ArchiveBytes& archive, std::uint32_t layout, const std::vector<LegacyEntry>& entries) {
  if (layout == 1) {
    archive.U32(static_cast<std::uint32_t>(entries.size()));
  } else {
    archive.ListHead(layout, static_cast<std::uint32_t>(entries.size()));
  }
  for (const LegacyEntry& entry : entries) {
    archive.Text(entry.name).Text(u"modem").U32(0).Text(u"unused").U32(0).Text(entry.number);
    if (layout >= 3) archive.U32(entry.flag);
  }
  return archive;
}

std::vector<std::u16string> Names(const CPhoneBook& book) {
  std::vector<std::u16string> names;
  for (int i = 0; i < book.GetCount(); ++i) names.emplace_back(book.GetEntry(i)->GetName());
  return names;
}

// The layout is read from the bytes themselves, so unlike a channel's version it isn't passed in.
bool LoadBook(CPhoneBook& book, const ArchiveBytes& archive) {
  bytes::ByteReader reader(archive.Bytes());
  return book.LoadKDP(reader);
}

// The flags 0, 1 and 2 tell the layouts apart. Layout 2 stores no flag and keeps A, B and C;
// layout 3 drops A, whose flag is 0; layout 4 keeps just B, whose flag is exactly 1.
TEST(LegacyPhoneBook, LayoutsChooseTheDialableEntries) {
  const std::vector<LegacyEntry> entries = {{u"A", u"1", 0}, {u"B", u"2", 1}, {u"C", u"3", 2}};
  struct Case {
    std::uint32_t layout;
    std::vector<std::u16string> loaded;
  };
  const Case cases[] = {{2, {u"A", u"B", u"C"}}, {3, {u"B", u"C"}}, {4, {u"B"}}};
  for (const Case& c : cases) {
    ArchiveBytes archive;
    CPhoneBook book;
    ASSERT_TRUE(LoadBook(book, PhoneBook(archive, c.layout, entries))) << c.layout;
    EXPECT_EQ(Names(book), c.loaded) << c.layout;
    EXPECT_FALSE(book.IsModified());
  }
  ArchiveBytes archive;
  CPhoneBook book;
  ASSERT_TRUE(LoadBook(book, PhoneBook(archive, 2, entries)));
  // The number becomes the entry's text. The description stays empty although the archive holds
  // two filler texts for each entry, so neither of them may be taken for it.
  EXPECT_EQ(std::u16string(book.GetEntry(1)->GetText()), u"2");
  EXPECT_EQ(std::u16string(book.GetEntry(1)->GetDescription()), u"");
}

// Layouts 1 and 5 lie on either side of the readable 2 to 4. They are refused once there is an
// entry to read, but a book without entries loads under them, even into a book whose previous load
// failed.
TEST(LegacyPhoneBook, UnreadableLayoutsAndDamage) {
  const std::vector<LegacyEntry> one = {{u"A", u"1", 1}};
  for (std::uint32_t layout : {1u, 5u}) {
    ArchiveBytes archive;
    CPhoneBook book;
    EXPECT_FALSE(LoadBook(book, PhoneBook(archive, layout, one))) << layout;
    ArchiveBytes empty;
    EXPECT_TRUE(LoadBook(book, PhoneBook(empty, layout, {}))) << "no entries: " << layout;
    EXPECT_EQ(book.GetCount(), 0);
  }
  ArchiveBytes archive;
  PhoneBook(archive, 3, {{u"A", u"1", 1}, {u"B", u"2", 1}});
  // Tries each proper prefix, from no bytes to one byte short. The longer prefixes hold all of
  // entry A, yet the count must stay 0: entries may enter the book only after the whole list has
  // been read.
  for (std::size_t size = 0; size < archive.Bytes().size(); ++size) {
    bytes::ByteReader reader(archive.Bytes().data(), size);
    CPhoneBook book;
    EXPECT_FALSE(book.LoadKDP(reader)) << size;
    EXPECT_EQ(book.GetCount(), 0) << "a damaged book takes no entry";
  }
}

// Fields stand in archive order, not in the order in which versions introduced them: the words of
// versions 4 and 5 come before the phone book of version 3. Version 3, for example, is the name,
// one zero word, the phone book and the device list. Version 6 has the same bytes as version 5.
ArchiveBytes& LegacyChannel(ArchiveBytes& archive, UINT version, std::uint32_t required = 1) {
  archive.Text(u"Line 1");
  if (version >= 2) archive.U32(0);
  if (version >= 4) archive.U32(required);
  if (version >= 5) archive.U32(0);
  if (version >= 3) PhoneBook(archive, 2, {{u"Office", u"555", 0}});
  archive.ListHead(2, 1).Text(u"Pump").U32(1).U32(0);  // one device without tags
  return archive;
}

// The archive doesn't contain its version, so the caller must pass the one the bytes were built
// for. The result is 1 for a loaded channel and 0 for a refused one.
int LoadChannel(CChannel& channel, const ArchiveBytes& archive, UINT version) {
  bytes::ByteReader reader(archive.Bytes());
  return channel.LoadKDP(reader, version);
}

TEST(LegacyChannel, EveryArchiveVersionLoads) {
  for (UINT version = 1; version <= 6; ++version) {
    ChannelOnDriver fixture(DriverSpec{});
    ArchiveBytes archive;
    ASSERT_EQ(LoadChannel(fixture.channel, LegacyChannel(archive, version), version), 1) << version;
    EXPECT_EQ(std::u16string(fixture.channel.GetName()), u"Line 1");
    EXPECT_EQ(fixture.channel.GetDeviceCount(), 1);
    EXPECT_FALSE(fixture.channel.IsModified());
    // The phone book begins with version 3. Its internal tag group must follow it, with one tag
    // for each entry and none for the older versions.
    const int entries = version >= 3 ? 1 : 0;
    EXPECT_EQ(fixture.channel.GetPhoneBook().GetCount(), entries) << version;
    EXPECT_EQ(fixture.channel.GetInternalGroup(CChannel::kPhoneBookGroup)->GetTagTable()->GetCount(), entries);
  }
}

TEST(LegacyChannel, RequiredWordUnknownVersionsAndDamage) {
  ChannelOnDriver fixture(DriverSpec{});
  ArchiveBytes archive;
  // From version 4 a word after the name must not be 0. The name has been read by then, so the
  // event can quote it.
  EXPECT_EQ(LoadChannel(fixture.channel, LegacyChannel(archive, 4, 0), 4), 0);
  EXPECT_EQ(fixture.server.EventTexts(), std::vector<std::u16string>{MessageText(kEvtLegacyChannelDamaged, u"Line 1")});
  // 0 and 7 are the nearest versions outside the readable range of 1 to 6.
  EXPECT_EQ(LoadChannel(fixture.channel, archive, 0), 0);
  EXPECT_EQ(LoadChannel(fixture.channel, archive, 7), 0);

  ArchiveBytes whole;
  LegacyChannel(whole, 6);
  // Each cut gets a fresh channel, so nothing left by an earlier partial load can affect the next
  // result.
  for (std::size_t size = 0; size < whole.Bytes().size(); ++size) {
    ChannelOnDriver truncated(DriverSpec{});
    bytes::ByteReader reader(whole.Bytes().data(), size);
    EXPECT_EQ(truncated.channel.LoadKDP(reader, 6), 0) << size;
  }
}

}  // namespace
}  // namespace nx::model::records_test
