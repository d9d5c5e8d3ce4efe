// Users, their passwords and "userinfo.dat": the file round trip, older records, the
// password rules and the login check.
#include "server/runtime/users/user_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "server/model/persistence/buffered_file.h"
#include "server/runtime/users/user.h"
#include "tests/support/temp_folder.h"

namespace nx::users {
namespace {

using nx::tables::records::Write;

// Builds tables through the setters and writes files of older versions by hand, as Save produces
// only the current form.
class UserTableTest : public ::testing::Test {
 protected:
  CUser* AddUser(const WCHAR* name, const WCHAR* password, DWORD rights) {
    auto* user = new CUser();
    user->SetName(name);
    CPassword holder;
    // Hashing can fail for lack of memory; checked here so that it does not show up later as a
    // puzzling login failure.
    EXPECT_TRUE(holder.Set(password));
    user->SetPassword(holder);
    user->SetDescription(u"description");
    user->SetRightsWord(rights);
    table.Add(user);
    return user;
  }
  std::u16string Folder() const { return folder.Wide(""); }

  // A record of an older version: head, description, scrambled password, rights bytes.
  static void WriteLegacyUser(CFile* file, unsigned short version, const WCHAR* name, const WCHAR* password,
                              int rightsBytes, std::uint8_t rights) {
    // The record head. The order and width of the fields must stay as the loader reads them, or
    // all that follows shifts.
    Write<std::uint16_t>(file, 0);
    Write<std::int16_t>(file, kRecordUser);
    Write<std::uint16_t>(file, version);
    Write<std::uint8_t>(file, 0);
    WriteArchiveString(file, name);
    WriteArchiveString(file, u"older user");
    // For "secret" this writes the count 6, then 0x73 ^ 0x5A = 0x29, 0x65 ^ 0x5B = 0x3E and so on,
    // the key growing by one per character.
    CPassword::SaveLegacy(file, password);
    // One byte per bit, lowest first: 0b011101 becomes 1, 0, 1, 1, 1, 0, and with five bytes the
    // last of these is left out.
    for (int bit = 0; bit < rightsBytes; ++bit) Write<std::uint8_t>(file, (rights >> bit) & 1);
  }
  void WriteLegacyFile(unsigned short version, int rightsBytes) {
    CBufferedFile file;
    ASSERT_TRUE(file.Open(folder.Wide("userinfo.dat").c_str(), CFile::modeCreate | CFile::modeWrite));
    Write<std::uint32_t>(&file, CUserTable::kMagic);
    Write<std::uint16_t>(&file, 0);
    Write<std::uint16_t>(&file, 1);
    // The record count, at byte offset 8; it must match the number of users written below.
    Write<std::int32_t>(&file, 2);
    Write<std::int32_t>(&file, -1);
    WriteLegacyUser(&file, version, u"Admin", u"secret", rightsBytes, 0b011101);
    WriteLegacyUser(&file, version, u"Default", u"", rightsBytes, 0b000110);
    // Closed before the test loads the file, so that no written bytes are still held in the
    // buffer.
    file.Close();
  }

  TempFolder folder;
  CUserTable table;
};

TEST_F(UserTableTest, TheFileRoundTripsAndHoldsNoPasswordText) {
  AddUser(u"Default", u"", 1u << kRightTemplate | 1u << kRightProject);
  AddUser(u"Admin", u"Pässwörd-longer-than-sixteen", 0b111101);
  ASSERT_TRUE(table.SaveFile(Folder().c_str()));

  const std::string bytes = folder.ReadAll("userinfo.dat");
  ASSERT_GE(bytes.size(), 4u);
  // Compares literal bytes rather than kMagic, so a change of the constant or of its byte order is
  // noticed.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x11\x64\x02\x09", 4));
  // Looks for the tail of the password both as single bytes and as UTF-16 units. The length 14 is
  // given because the text holds zero bytes, which would otherwise end it after the first letter.
  for (const std::string& text : {std::string("sixteen"), std::string("s\0i\0x\0t\0e\0e\0n\0", 14)}) {
    EXPECT_EQ(bytes.find(text), std::string::npos) << "the password's text is nowhere in the file";
  }

  CUserTable loaded;
  ASSERT_TRUE(loaded.LoadFile(Folder().c_str()));
  ASSERT_EQ(loaded.GetCount(), 2);
  ASSERT_NE(loaded.GetTemplateUser(), nullptr);
  EXPECT_EQ(std::u16string(loaded.GetTemplateUser()->GetName()), u"Default");
  // Stored as "Admin": names are found whatever their case.
  CUser* admin = loaded.FindUser(u"ADMIN");
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(admin->GetRights(), 0b111101u);
  EXPECT_EQ(admin->GetDescription(), CString(u"description"));
  // A file already in the current form leaves nothing to save after loading.
  EXPECT_FALSE(loaded.IsModified());
}

TEST_F(UserTableTest, PasswordRulesHoldForTheWholeText) {
  AddUser(u"Default", u"", 1u << kRightTemplate);
  AddUser(u"Admin", u"abc", 0);
  // Both bytes of each unit are hashed, here 2D 4E 87 65.
  AddUser(u"Wide", u"\u4E2D\u6587", 0);
  AddUser(u"Long", u"0123456789abcdefXYZ", 0);
  // CPassword::IsEqual accepts an empty text when no password is stored, so the refusals expected
  // below for this user have to come from CheckLogin itself.
  AddUser(u"Nopass", u"", 0);
  const struct {
    const WCHAR* user;
    const WCHAR* typed;
    bool accepted;
  } cases[] = {
      {u"Admin", u"abc", true},
      {u"admin", u"abc", true},
      {u"Admin", u"abcd", false},
      {u"Admin", u"ABC", false},
      {u"Admin", u"", false},
      {u"Wide", u"\u4E2D\u6587", true},
      {u"Wide", u"\u4E00\u6500", false},  // same low bytes, other characters
      {u"Long", u"0123456789abcdefXYZ", true},
      {u"Long", u"0123456789abcdef", false},  // no longer cut at 16 characters
      {u"Nopass", u"", false},
      {u"Nopass", u"anything", false},
      {u"Default", u"", false},  // the template user never logs in
      {u"Nobody", u"abc", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.CheckLogin(c.user, CString(c.typed)), c.accepted)
        << nx::text::Utf16ToUtf8(c.user) << " / " << nx::text::Utf16ToUtf8(c.typed);
  }
  // The base reference selects the overload that takes UTF-8. The six bytes below decode to U+4E2D
  // U+6587, the password set for "Wide".
  nx::ui::web::LoginCheck& check = table;
  EXPECT_TRUE(check.CheckLogin("Wide", "\xE4\xB8\xAD\xE6\x96\x87"));
  EXPECT_FALSE(check.CheckLogin("Wide", "wrong"));
}

TEST_F(UserTableTest, OlderRecordsLoadWithTheirRightsAndAreSavedHashedAtOnce) {
  for (const unsigned short version : {0, 1}) {
    SCOPED_TRACE(version);
    // Version 0 has no byte for bit 5, so its records are one byte shorter.
    WriteLegacyFile(version, version == 0 ? 5 : 6);
    CUserTable loaded;
    ASSERT_TRUE(loaded.LoadFile(Folder().c_str()));
    CUser* admin = loaded.FindUser(u"Admin");
    ASSERT_NE(admin, nullptr);
    // The stored word has bit 5 clear. Loading version 0 sets it, giving 0b111101, while version 1
    // keeps the word as written.
    const DWORD expected = version == 0 ? (0b011101u | 1u << kRightEventLog) : 0b011101u;
    EXPECT_EQ(admin->GetRights(), expected);
    EXPECT_TRUE(loaded.CheckLogin(u"Admin", u"secret"));
    EXPECT_FALSE(loaded.CheckLogin(u"Admin", u"secreT"));
    EXPECT_EQ(admin->GetVersion(), CUser::kVersion);

    // No SaveFile is called in this test, so a current-form file here means that LoadFile rewrote
    // it.
    CUserTable reread;
    ASSERT_TRUE(reread.LoadFile(Folder().c_str()));
    EXPECT_FALSE(reread.IsModified()) << "the file was rewritten in the current form";
    EXPECT_TRUE(reread.CheckLogin(u"Admin", u"secret"));
    EXPECT_EQ(folder.ReadAll("userinfo.dat").find("$argon2id$") != std::string::npos, true);
  }
}

TEST_F(UserTableTest, DamagedFilesAreRefused) {
  AddUser(u"Admin", u"abc", 0);
  ASSERT_TRUE(table.SaveFile(Folder().c_str()));
  const std::string good = folder.ReadAll("userinfo.dat");
  const auto hashAt = good.find("$argon2id$");
  ASSERT_NE(hashAt, std::string::npos);
  std::string costly = good;
  // At the interactive cost the field reads "m=65536", 7 characters. The new one is 9 long, so the
  // text grows by two and is cut back to its old size below. 9999999 KiB is above the limit of
  // 1048576, and the hash is refused from its text, before any memory is spent on it.
  costly.replace(good.find("m=", hashAt), 7, "m=9999999");
  costly.resize(good.size());
  // Each case damages one thing in a good file. The record count at offset 8 is overwritten with
  // 0x7FFFFFFF, the largest positive 32-bit value.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"missing magic", good.substr(4)},
      {"cut short", good.substr(0, good.size() - 3)},
      {"huge record count", good.substr(0, 8) + std::string("\xFF\xFF\xFF\x7F", 4) + good.substr(12)},
      {"a hash that asks for too much memory", costly},
  };
  for (const auto& c : cases) {
    folder.WriteAll("userinfo.dat", c.bytes);
    CUserTable loaded;
    EXPECT_FALSE(loaded.LoadFile(Folder().c_str())) << c.name;
    // A refused file must not leave the users read before the damage in the table.
    EXPECT_EQ(loaded.GetCount(), 0) << c.name;
  }
  std::filesystem::remove(folder.Os("userinfo.dat"));
  CUserTable missing;
  EXPECT_FALSE(missing.LoadFile(Folder().c_str()));
}

TEST_F(UserTableTest, SettersMarkTheUserOnlyWhenTheValueChanges) {
  CUser* user = AddUser(u"Op", u"pw", 1u << kRightFixed);
  ASSERT_TRUE(table.SaveFile(Folder().c_str()));
  // Saving clears the mark AddUser's setters left, which the checks below start from.
  ASSERT_FALSE(user->IsModified());
  user->SetDescription(u"description");
  user->SetRight(kRightProject, false);
  // The copy carries the same hash text. Hashing "pw" again would draw a new salt, and so count as
  // a change.
  user->SetPassword(user->GetPassword());
  user->SetRight(kRightFixed, true);  // not a settable bit
  EXPECT_FALSE(user->IsModified());
  user->SetRight(kRightEventLog, true);
  EXPECT_TRUE(user->IsModified());
  EXPECT_TRUE(user->HasRight(kRightEventLog));
  EXPECT_FALSE(user->IsDeletable());
}

}  // namespace
}  // namespace nx::users
