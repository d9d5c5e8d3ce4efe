// A device profile of the tests' own for unsolicited mode, and the channel settings record that
// puts a channel of the driver module into that mode.
#pragma once

#include <memory>

#include "drivers/test_host/fake_channel.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/tests/modbus_profile.h"

namespace nx::txndrv::test {

// A Word tag "T" set from the bytes after the key of a 4-byte packet under key 01 05, its
// transaction beginning with two comments.
inline std::shared_ptr<txn::CTxnDeviceProfile> KeyedProfile() {
  auto profile = std::make_shared<txn::CTxnDeviceProfile>();
  profile->SetUnsolicitedMode(1);
  auto* tag = new txn::CTxnTag;
  tag->SetName(u"T");
  tag->SetDataType(DATATYPE_WORD);
  tag->GetDataFormat().SetFormatAndDefaults(test::kWordHighFirst);
  auto* unsolicited = new txn::CTxnTransaction(txn::kTxnUnsolicited);
  const BYTE key[] = {0x01, 0x05};
  EXPECT_TRUE(unsolicited->SetUnsolicitedKey(key, 2));
  tag->AddTransaction(unsolicited);
  test::Append<txn::CTxnCommentCmd>(*unsolicited);
  test::Append<txn::CTxnCommentCmd>(*unsolicited);
  test::Append<txn::CTxnReadResponseCmd>(*unsolicited).numberOfBytes = 4;
  auto& update = test::Append<txn::CTxnUpdateTagCmd>(*unsolicited);
  update.tagName = u"T";
  update.dataStartByte = 2;
  profile->AddTag(tag);
  return profile;
}

// A write of "T" in a keyed profile: its value sent, then a response of 4 bytes awaited.
inline void AddAnsweredWrite(txn::CTxnDeviceProfile& profile) {
  auto* tag = static_cast<txn::CTxnTag*>(profile.GetTags().Find(u"T"));
  ASSERT_NE(tag, nullptr);
  auto* write = new txn::CTxnTransaction(txn::kTxnWrite);
  tag->AddTransaction(write);
  test::Append<txn::CTxnWriteDataCmd>(*write);
  test::Append<txn::CTxnTransmitCmd>(*write);
  test::Append<txn::CTxnReadResponseCmd>(*write).numberOfBytes = 4;
}

// The settings saved and loaded into the settings object the driver made for the channel
// (before the channel starts: the mode is taken then).
inline bool GiveChannelSettings(driver_test::FakeChannel& channel, const TxnChannelSettings& settings) {
  CTxnChannelProp record(nullptr);
  return record.Set(settings) && LoadInto(channel.CustomProp(), record);
}

}  // namespace nx::txndrv::test
