// Device profiles of the tests' own that speak Modbus RTU through the driver's steps: unit,
// PDU and CRC sent, a reply of known length whose CRC is checked, a register's value taken
// from it; and the device settings record that hands a profile to the driver module.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drivers/test_host/fake_device.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "platform/files/memory_file.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txndrv::test {

inline constexpr DWORD kCrc = 0;
inline constexpr DWORD kCrcFormat = 2;  // the CRC's two bytes as the checksum gives them
inline constexpr DWORD kWordHighFirst = 2;

template <class Step>
Step& Append(txn::CTxnTransaction& transaction) {
  auto* step = static_cast<Step*>(txn::CTxnCommand::Create(Step().GetKind()));
  transaction.InsertCommand(step, transaction.GetCommandCount());
  return *step;
}

inline txn::CTxnTransaction& AddTransaction(txn::CTxnTag& tag, unsigned kind) {
  auto* transaction = new txn::CTxnTransaction(kind);
  tag.AddTransaction(transaction);
  return *transaction;
}

// A tag of the profile's own, of the type and data format.
inline txn::CTxnTag& AddTag(txn::CTxnDeviceProfile& profile, const WCHAR* name, DWORD type, DWORD format) {
  auto* tag = new txn::CTxnTag;
  tag->SetName(name);
  tag->SetDataType(type);
  tag->GetDataFormat().SetFormatAndDefaults(format);
  profile.AddTag(tag);
  return *tag;
}

// A response to CR LF whose text after '=' (its DLE escapes undone) sets the tag.
inline void AppendTextResponse(txn::CTxnTransaction& transaction) {
  auto& line = Append<txn::CTxnReadResponseCmd>(transaction);
  line.frameType = 1;
  line.stopCharacters = {'\r', '\n'};
  Append<txn::CTxnSeekCharacterCmd>(transaction).character = '=';
  Append<txn::CTxnHandleEscapeCharactersCmd>(transaction).escapeCharacters = {0x10};
  Append<txn::CTxnUpdateTagCmd>(transaction).fromCurrentPointer = 1;
}

// A response whose one-byte length field at `lengthAt` counts the data behind it, followed by
// one more byte; the data set the tag, and a Log Event tells the tag and the read buffer.
inline void AppendSizedResponse(txn::CTxnTransaction& transaction, DWORD lengthAt) {
  auto& framed = Append<txn::CTxnReadResponseCmd>(transaction);
  framed.frameType = 2;
  framed.lengthFieldPosition = lengthAt;
  framed.dataStartPosition = lengthAt + 1;
  framed.trailingBytes = 1;
  Append<txn::CTxnUpdateTagCmd>(transaction).dataStartByte = lengthAt + 1;
  Append<txn::CTxnLogEventCmd>(transaction).message = u"<tag> <RBuffer>";
}

// A test whose false action fails the run (a Go To to no label).
template <class Test>
Test& AppendCheck(txn::CTxnTransaction& transaction) {
  Test& test = Append<Test>(transaction);
  test.SetTrueAction(txn::CTxnCommand::Create(txn::kStepContinue));
  auto* fail = static_cast<txn::CTxnGoToCmd*>(txn::CTxnCommand::Create(txn::kStepGoTo));
  fail->text = u"no such label";
  test.SetFalseAction(fail);
  return test;
}

// Unit and PDU (and the value to write), the CRC, sent; then a reply of `replyLength` bytes
// from the same unit whose CRC must hold.
inline void ModbusExchange(txn::CTxnTransaction& transaction, std::vector<BYTE> pdu, bool withValue,
                           DWORD replyLength) {
  Append<txn::CTxnWriteDeviceIdCmd>(transaction).format = txn::CTxnDataFormat(0, 1);
  Append<txn::CTxnWriteStringCmd>(transaction).bytes = std::move(pdu);
  if (withValue) Append<txn::CTxnWriteDataCmd>(transaction);
  auto& crc = Append<txn::CTxnWriteCheckSumCmd>(transaction);
  crc.checksumKind = kCrc;
  crc.format = txn::CTxnDataFormat(kCrcFormat, 2);
  Append<txn::CTxnTransmitCmd>(transaction);
  Append<txn::CTxnReadResponseCmd>(transaction).numberOfBytes = replyLength;
  auto& check = AppendCheck<txn::CTxnTestCheckSumCmd>(transaction);
  check.checksumKind = kCrc;
  check.format = txn::CTxnDataFormat(kCrcFormat, 2);
  check.end = 2;
  AppendCheck<txn::CTxnTestDeviceIdCmd>(transaction).format = txn::CTxnDataFormat(0, 1);
}

// A Word tag of holding register `address`, read with function 3 and written with function 6.
inline txn::CTxnTag* RegisterTag(const WCHAR* name, BYTE address) {
  auto* tag = new txn::CTxnTag;
  tag->SetName(name);
  tag->SetDataType(DATATYPE_WORD);
  tag->GetDataFormat().SetFormatAndDefaults(kWordHighFirst);
  auto* read = new txn::CTxnTransaction(txn::kTxnRead);
  tag->AddTransaction(read);
  ModbusExchange(*read, {0x03, 0x00, address, 0x00, 0x01}, false, 7);
  Append<txn::CTxnUpdateTagCmd>(*read).dataStartByte = 3;
  auto* write = new txn::CTxnTransaction(txn::kTxnWrite);
  tag->AddTransaction(write);
  ModbusExchange(*write, {0x06, 0x00, address}, true, 8);
  return tag;
}

inline constexpr DWORD kLrcOfHexText = 7;
inline constexpr DWORD kHexInteger = 51;

// Hex text of a fixed length, padded with '0'.
inline txn::CTxnDataFormat HexText(DWORD length) {
  txn::CTxnDataFormat format;
  format.SetFormatAndDefaults(kHexInteger);
  format.SetOption(0, 1);
  format.SetDataLength(length);
  return format;
}

// Modbus ASCII: ':', the unit's and PDU's hex text (and the value to write), their LRC as two
// hex characters, CR LF, sent; then a reply to CR LF whose LRC must hold.
inline void AsciiExchange(txn::CTxnTransaction& transaction, const char* text, bool withValue) {
  const std::string head = std::string(":") + text;
  Append<txn::CTxnWriteStringCmd>(transaction).bytes.assign(head.begin(), head.end());
  if (withValue) Append<txn::CTxnWriteDataCmd>(transaction);
  auto& lrc = Append<txn::CTxnWriteCheckSumCmd>(transaction);
  lrc.checksumKind = kLrcOfHexText;
  lrc.format = HexText(2);
  lrc.start = 1;
  Append<txn::CTxnWriteStringCmd>(transaction).bytes = {'\r', '\n'};
  Append<txn::CTxnTransmitCmd>(transaction);
  auto& line = Append<txn::CTxnReadResponseCmd>(transaction);
  line.frameType = 1;
  line.stopCharacters = {'\r', '\n'};
  auto& check = AppendCheck<txn::CTxnTestCheckSumCmd>(transaction);
  check.checksumKind = kLrcOfHexText;
  check.format = HexText(2);
  check.start = 1;
  check.end = 4;
}

// A Word tag of holding register `address` over Modbus ASCII on unit 1, as hex text.
inline txn::CTxnTag* AsciiRegisterTag(const WCHAR* name, BYTE address) {
  auto* tag = new txn::CTxnTag;
  tag->SetName(name);
  tag->SetDataType(DATATYPE_WORD);
  tag->GetDataFormat() = HexText(4);
  char reg[5];
  std::snprintf(reg, sizeof reg, "%04X", address);
  txn::CTxnTransaction& read = AddTransaction(*tag, txn::kTxnRead);
  AsciiExchange(read, (std::string("0103") + reg + "0001").c_str(), false);
  Append<txn::CTxnUpdateTagCmd>(read).dataStartByte = 7;
  AsciiExchange(AddTransaction(*tag, txn::kTxnWrite), (std::string("0106") + reg).c_str(), true);
  return tag;
}

// A Word tag of holding register `address` over Modbus TCP framing on unit 1 (fixed
// transaction numbers: one request at a time).
inline txn::CTxnTag* MbapRegisterTag(const WCHAR* name, BYTE address) {
  auto* tag = new txn::CTxnTag;
  tag->SetName(name);
  tag->SetDataType(DATATYPE_WORD);
  tag->GetDataFormat().SetFormatAndDefaults(kWordHighFirst);
  txn::CTxnTransaction& read = AddTransaction(*tag, txn::kTxnRead);
  Append<txn::CTxnWriteStringCmd>(read).bytes = {0x00, 0x01, 0x00, 0x00,    0x00, 0x06,
                                                 0x01, 0x03, 0x00, address, 0x00, 0x01};
  Append<txn::CTxnTransmitCmd>(read);
  Append<txn::CTxnReadResponseCmd>(read).numberOfBytes = 11;
  Append<txn::CTxnUpdateTagCmd>(read).dataStartByte = 9;
  txn::CTxnTransaction& write = AddTransaction(*tag, txn::kTxnWrite);
  Append<txn::CTxnWriteStringCmd>(write).bytes = {0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, address};
  Append<txn::CTxnWriteDataCmd>(write);
  Append<txn::CTxnTransmitCmd>(write);
  Append<txn::CTxnReadResponseCmd>(write).numberOfBytes = 12;
  return tag;
}

// A settings record saved and loaded into the settings object the driver made (in its module).
inline bool LoadInto(CCustomProp* target, CCustomProp& record) {
  if (target == nullptr) return false;
  CMemFile file;
  record.Save(&file);
  file.SeekToBegin();
  target->Load(&file);
  return true;
}

// The device's settings record holding the profile, loaded into the settings object the driver
// made for the device.
inline bool GiveProfile(driver_test::FakeDevice& device, std::shared_ptr<txn::CTxnDeviceProfile> profile) {
  txn::CTxnTag owner;
  CTxnDeviceProp record(&owner, u"");
  TxnDeviceSettings settings = record.Get();
  settings.profile = std::move(profile);
  return record.Set(settings) && LoadInto(device.CustomProp(), record);
}

}  // namespace nx::txndrv::test
