#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txndrv {
namespace {

using Bytes = std::vector<BYTE>;

// A record written field by field, little-endian.
struct Record {
  CMemFile file;
  Record& U8(BYTE v) { return Raw(&v, 1); }
  Record& U16(std::uint16_t v) { return Raw(&v, 2); }
  Record& U32(std::uint32_t v) { return Raw(&v, 4); }
  Record& Raw(const void* bytes, UINT n) {
    file.Write(bytes, n);
    return *this;
  }
  Record& Base(WORD version) { return U16(0).U16(version); }
  Record& EmptyProfile() {
    txn::CTxnDeviceProfile profile;
    profile.SaveWithHeader(&file, txn::ProfilePlace::kAtPosition);
    return *this;
  }
  CFile* Start() {
    file.SeekToBegin();
    return &file;
  }
};

Bytes Contents(CMemFile& file) {
  const auto length = static_cast<UINT>(file.GetLength());
  Bytes bytes(length);
  file.SeekToBegin();
  file.Read(bytes.data(), length);
  return bytes;
}

bool Holds(const Bytes& bytes, const std::string& text) {
  const std::string raw(bytes.begin(), bytes.end());
  std::string wide;
  for (const char c : text) wide += std::string{c, '\0'};
  return raw.find(text) != std::string::npos || raw.find(wide) != std::string::npos;
}

TEST(ChannelSettings, AVersion0RecordGetsTheDefaultsAndIsWrittenAsVersion2) {
  txn::CTxnTag channel;
  CTxnChannelProp prop(&channel);
  Record old;
  old.Base(0).U32(1).U32(500).U8(3);
  prop.Load(old.Start());
  const TxnChannelSettings s = prop.Get();
  EXPECT_TRUE(s.unsolicited);
  EXPECT_EQ(s.deadTimeMs, 500u);
  EXPECT_EQ(s.keyLength, 3);
  EXPECT_EQ(s.receiveTimeoutMs, 1000u);
  EXPECT_FALSE(s.logTimeouts);
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  Record expected;
  expected.Base(2).U32(1).U32(500).U8(3).U32(1000).U32(0);
  EXPECT_EQ(Contents(saved), Contents(expected.file));
}

class DeviceSettingsTest : public ::testing::Test {
 protected:
  std::u16string KeyPath() const { return folder.Wide("seal.key"); }

  TempFolder folder;
  txn::CTxnTag device;  // any record stands in for the server's device
};

TEST_F(DeviceSettingsTest, AVersion2RecordGetsTheDefaultWaitTime) {
  CTxnDeviceProp prop(&device, KeyPath());
  prop.SetWaitTime(5000);
  Record old;
  old.Base(2).EmptyProfile().U32(1).U32(0);
  prop.Load(old.Start());
  EXPECT_EQ(prop.GetWaitTime(), 1000u);
  EXPECT_TRUE(prop.IsTagGenerationPending());
  EXPECT_FALSE(prop.HasPassword());
}

TEST_F(DeviceSettingsTest, PasswordsAreUpperCaseSealedAndComparedWithoutCase) {
  CTxnDeviceProp prop(&device, KeyPath());
  ASSERT_TRUE(prop.SetPassword(u"secret"));
  EXPECT_FALSE(prop.SetPassword(u"sixteen-letters!"));
  EXPECT_FALSE(prop.LogIn(u"secrets"));
  EXPECT_TRUE(prop.LogIn(u"SeCrEt"));
  EXPECT_TRUE(prop.IsLoggedIn());
  prop.LogOut();
  EXPECT_FALSE(prop.IsLoggedIn());
  EXPECT_TRUE(prop.LogIn(u"SECRET"));

  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  const Bytes bytes = Contents(saved);
  EXPECT_FALSE(Holds(bytes, "SECRET"));
  EXPECT_FALSE(Holds(bytes, "secret"));

  CTxnDeviceProp loaded(&device, KeyPath());
  saved.SeekToBegin();
  loaded.Load(&saved);
  EXPECT_FALSE(loaded.IsLoggedIn());
  EXPECT_TRUE(loaded.LogIn(u"secret"));
}

TEST_F(DeviceSettingsTest, TheScrambledFormOfOlderRecordsLoadsAndAnOverlongOneFails) {
  const std::string password = "Abc1";
  std::string scrambled = password;
  for (std::size_t i = 0; i < scrambled.size(); ++i)
    scrambled[i] = static_cast<char>(scrambled[i] ^ kPasswordScrambleKey[i]);
  Record old;
  old.Base(3).EmptyProfile().U32(0).U32(4).Raw(scrambled.data(), 4).U32(2500);
  CTxnDeviceProp prop(&device, KeyPath());
  prop.Load(old.Start());
  EXPECT_TRUE(prop.LogIn(u"abc1"));
  EXPECT_EQ(prop.GetWaitTime(), 2500u);

  Record overlong;
  overlong.Base(3).EmptyProfile().U32(0).U32(16).Raw("0123456789abcdef", 16).U32(2500);
  CTxnDeviceProp refused(&device, KeyPath());
  EXPECT_THROW(refused.Load(overlong.Start()), int);

  Record badProfile;
  badProfile.Base(3).U16(0xC777).U16(2).U32(0);
  EXPECT_THROW(refused.Load(badProfile.Start()), int);
}

TEST_F(DeviceSettingsTest, ACopySharesTheProfileAndARoundTripKeepsTheRecord) {
  CTxnDeviceProp prop(&device, KeyPath());
  ASSERT_TRUE(prop.GetProfile()->AddTag(new txn::CTxnTag));
  prop.SetTagGenerationPending(true);
  prop.SetWaitTime(3000);
  CTxnDeviceProp copy(&device, KeyPath());
  copy.Copy(prop);
  EXPECT_EQ(copy.GetProfile(), prop.GetProfile());
  EXPECT_EQ(copy.GetWaitTime(), 3000u);

  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  CTxnDeviceProp loaded(&device, KeyPath());
  saved.SeekToBegin();
  loaded.Load(&saved);
  EXPECT_EQ(loaded.GetProfile()->GetTags().GetCount(), 1);
  EXPECT_TRUE(loaded.IsTagGenerationPending());
  EXPECT_EQ(loaded.GetWaitTime(), 3000u);
  EXPECT_EQ(saved.GetPosition(), saved.GetLength());
}

TEST_F(DeviceSettingsTest, TheWaitTimeCountsTicksAcrossTheWrap) {
  CTxnDeviceProp prop(&device, KeyPath());
  prop.MarkPacketReceived(0xFFFFFF00);
  EXPECT_FALSE(prop.IsWaitTimeExpired(0xFFFFFF00 + 999));
  EXPECT_TRUE(prop.IsWaitTimeExpired(0x000002E8));  // 1000 ms later, past the wrap
}

}  // namespace
}  // namespace nx::txndrv
