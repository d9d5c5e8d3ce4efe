// A device profile of the tests' own for unsolicited mode, and the channel settings record that
// puts a channel of the driver module into that mode.
#pragma once

#include <memory>

#include "drivers/test_host/fake_channel.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "platform/resources/library.h"
#include "tools/txnedit/model/global_profile.h"

namespace nx::txndrv::test {

// The unsolicited transaction of `tag` under the two key bytes (the key map takes it from the
// profile the tag joins).
inline txn::CTxnTransaction& AddKeyedTransaction(txn::CTxnTag& tag, BYTE first, BYTE second) {
  txn::CTxnTransaction& unsolicited = AddTransaction(tag, txn::kTxnUnsolicited);
  const BYTE key[] = {first, second};
  unsolicited.SetUnsolicitedKey(key, 2);
  return unsolicited;
}

// A Word tag "T" set from the bytes after the key of a 4-byte packet under key 01 05, its
// transaction beginning with two comments.
inline std::shared_ptr<txn::CTxnDeviceProfile> KeyedProfile() {
  auto profile = std::make_shared<txn::CTxnDeviceProfile>();
  profile->SetUnsolicitedMode(1);
  txn::CTxnTransaction& unsolicited =
      AddKeyedTransaction(AddTag(*profile, u"T", DATATYPE_WORD, kWordHighFirst), 0x01, 0x05);
  Append<txn::CTxnCommentCmd>(unsolicited);
  Append<txn::CTxnCommentCmd>(unsolicited);
  Append<txn::CTxnReadResponseCmd>(unsolicited).numberOfBytes = 4;
  auto& update = Append<txn::CTxnUpdateTagCmd>(unsolicited);
  update.tagName = u"T";
  update.dataStartByte = 2;
  return profile;
}

// A keyed profile whose transaction under key 02 07 begins with a comment and the function
// block "Head": the block's first Read Response (behind a comment) takes a 4-byte packet and
// sets "F" from its last two bytes; back in the transaction a Log Event tells "Got <value>".
inline std::shared_ptr<txn::CTxnDeviceProfile> FunctionBlockFirstProfile() {
  auto profile = KeyedProfile();
  txn::CTxnTransaction& unsolicited =
      AddKeyedTransaction(AddTag(*profile, u"F", DATATYPE_WORD, kWordHighFirst), 0x02, 0x07);
  Append<txn::CTxnCommentCmd>(unsolicited);
  Append<txn::CTxnFunctionBlockCmd>(unsolicited).functionBlockName = u"Head";
  Append<txn::CTxnLogEventCmd>(unsolicited).message = u"Got <tag>";
  return profile;
}

// The global data of the driver module with the function block "Head" of
// FunctionBlockFirstProfile, handed over as the server's project load does.
inline bool GiveHeadFunctionBlock(HMODULE module) {
  using LoadSave = int (*)(int load, CFile* file);
  const auto loadSave = reinterpret_cast<LoadSave>(GetProcAddress(module, "fn_LoadSaveGlobalData"));
  if (loadSave == nullptr) return false;
  TxnGlobalData global;
  const bool made = global.WithProfile([](txn::CTxnGlobalProfile& profile) {
    auto* block = new txn::CTxnFunctionBlock;
    block->SetName(u"Head");
    if (!profile.AddFunctionBlock(block)) return false;
    auto* steps = new txn::CTxnTransaction(txn::kTxnFunctionBlock);
    if (block->GetTransactions().Add(steps) < 0) return false;
    Append<txn::CTxnCommentCmd>(*steps);
    Append<txn::CTxnReadResponseCmd>(*steps).numberOfBytes = 4;
    Append<txn::CTxnUpdateTagCmd>(*steps).dataStartByte = 2;
    return true;
  });
  CMemFile file;
  if (!made || !global.SaveBlock(&file)) return false;
  file.SeekToBegin();
  return loadSave(1, &file) == 1;
}

// A write of "T" in a keyed profile: its value sent, then a response of 4 bytes awaited.
inline void AddAnsweredWrite(txn::CTxnDeviceProfile& profile) {
  auto* tag = static_cast<txn::CTxnTag*>(profile.GetTags().Find(u"T"));
  if (tag == nullptr) return;
  txn::CTxnTransaction& write = AddTransaction(*tag, txn::kTxnWrite);
  Append<txn::CTxnWriteDataCmd>(write);
  Append<txn::CTxnTransmitCmd>(write);
  Append<txn::CTxnReadResponseCmd>(write).numberOfBytes = 4;
}

// The settings saved and loaded into the settings object the driver made for the channel
// (before the channel starts: the mode is taken then).
inline bool GiveChannelSettings(driver_test::FakeChannel& channel, const TxnChannelSettings& settings) {
  CTxnChannelProp record(nullptr);
  return record.Set(settings) && LoadInto(channel.CustomProp(), record);
}

}  // namespace nx::txndrv::test
