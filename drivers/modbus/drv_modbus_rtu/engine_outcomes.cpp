// How a transaction ends: good data delivered, writes completed, exception answers and
// unexpected answers reported with the driver's messages.
#include "common/contract/tag.h"
#include "drivers/modbus/drv_modbus_rtu/decode.h"
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/modbus/drv_modbus_rtu/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_rtu {
namespace {

constexpr BYTE kIllegalDataAddress = 2;
constexpr BYTE kIllegalDataValue = 3;

struct AddressRange {
  int first = 0;
  int last = 0;
};

bool IsStringTag(const CScanTag& record) { return record.dataType == DATATYPE_STRING; }

// The range a message shows for the record: its address (and size) in the form the user
// writes it, with the area's prefix.
AddressRange RangeOf(const CScanTag& record) {
  const ModbusTagFields& f = TagFields(record);
  const auto code = static_cast<std::uint8_t>(f.areaCode);
  const bool string = f.stringType != static_cast<std::int32_t>(StringType::None);
  int prefix = 0;
  if (code == area::kInputCoils) prefix = 100000;
  if (code == area::kInputRegisters) prefix = 300000;
  if (code == area::kHoldingRegisters || code == area::kElliott32 || string) prefix = 400000;
  if ((f.options & option::kZeroBased) != 0) prefix += 1;

  int first = 0;
  int last = 0;
  // Arrays, strings and tags outside a block carry their own start address; other records get
  // theirs from the block's start plus their offset in it.
  if (record.flags.isArray || string || !record.flags.blockRecord) {
    first = f.startAddress;
    last = first + record.dataSize / 2 - 1;
  } else if (area::IsCoil(code)) {
    // A coil takes one byte of tag data, so offset and size count coils directly: block start 16,
    // offset 3 and size 1 give 19 to 19.
    first = static_cast<int>(BlockStart(record.blockKey1)) + record.offset;
    last = first + record.dataSize - 1;
  } else {
    // The offset is in bytes: an offset of 8 is 4 addresses on with two-byte registers, but 2 for
    // area codes above kHoldingRegisters.
    const int divisor = code <= area::kHoldingRegisters ? 2 : 4;
    first = static_cast<int>(BlockStart(record.blockKey1)) + record.offset / divisor;
    last = first + record.dataSize / 2 - 1;
  }
  return {prefix + first, prefix + last};
}

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

// A record without a tag yields an empty string, so the message never receives a null pointer.
const WCHAR* AddressText(const CScanTag& record) { return record.tag != nullptr ? record.tag->GetAddress() : u""; }

}  // namespace

void CModbusChannel::ReportBlockError(UINT textId, BYTE code) {
  const AddressRange range = RangeOf(*Record());
  // The local string owns the buffer that the cast below points into, so it has to live until the
  // log call returns.
  const CString device = DeviceName(*Record());
  FwLogMessage(textId, range.first, range.last, static_cast<const WCHAR*>(device), static_cast<int>(code));
}

void CModbusChannel::ReportUnexpectedResponse() {
  const CString device = DeviceName(*Record());
  // The read half of a read-modify-write is reported as a write, because a write is what the user
  // asked for.
  if (m_isWrite || m_rmwPending) {
    FwLogMessage(strings::kWriteUnexpected, AddressText(*Record()), static_cast<const WCHAR*>(device));
  } else if (Record()->flags.isArray || IsStringTag(*Record()) || !Record()->flags.blockRecord) {
    FwLogMessage(strings::kReadUnexpected, AddressText(*Record()), static_cast<const WCHAR*>(device));
  } else {
    const AddressRange range = RangeOf(*Record());
    FwLogMessage(strings::kBlockUnexpected, range.first, range.last, static_cast<const WCHAR*>(device));
  }
}

// Exceptions are never retried: the transaction ends with the answer.
void CModbusChannel::HandleException(BYTE code) {
  CScanTag* const record = Record();
  if (m_isWrite || m_rmwPending) {
    const CString device = DeviceName(*record);
    FwLogMessage(strings::kWriteException, AddressText(*record), static_cast<const WCHAR*>(device),
                 static_cast<int>(code));
    // The message is already logged, hence logFailure is false. FailWrite also ends the
    // transaction, so returning here keeps EndTransaction from running twice.
    FailWrite(false, false);
    return;
  }
  ModbusTagFields& f = TagFields(*record);
  const bool array = record->flags.isArray;
  const bool string = IsStringTag(*record);
  const UINT blockText = array ? strings::kBadArray : string ? strings::kBadBlockAddress : strings::kBlockException;
  // Codes other than 2 and 3 say nothing about the address, so they are logged at each occurrence
  // and never deactivate the tag.
  if (code != kIllegalDataAddress && code != kIllegalDataValue) {
    if (!record->flags.blockRecord && !string) {
      const CString device = DeviceName(*record);
      FwLogMessage(strings::kReadException, AddressText(*record), static_cast<const WCHAR*>(device),
                   static_cast<int>(code));
    } else {
      ReportBlockError(string ? strings::kBadBlockAddress : strings::kBlockException, code);
    }
    FwReadFailed(record, false, false);
  } else if (IgnoreAddressErrors()) {
    // With address errors ignored, a tag whose last read was good stays good with its old data, as
    // nothing is decoded here.
    if (record->flags.lastReadGood) {
      FwReadSucceeded(record, true);
    } else {
      FwReadFailed(record, false, false);
    }
  } else if (m_deactivateOnIllegalAddress) {
    ReportBlockError(array ? strings::kBadArray : strings::kBadBlockAddress, code);
    FwIllegalAddress(record);
  } else {
    // Logged once per run of failures: the flag is cleared here and set again by DeliverReadData
    // when good data arrives, or by BadFrame for a malformed answer.
    if ((f.options & option::kReportException) != 0) {
      ReportBlockError(blockText, code);
      f.options &= ~option::kReportException;
    }
    FwReadFailed(record, false, false);
  }
  EndTransaction();
}

// Callers pass logFailure as false when they have already logged a message of their own;
// ContinueReadModifyWrite passes true because it has logged none.
void CModbusChannel::FailWrite(bool logFailure, bool updateDevice) {
  FwCompleteWrite(Record(), false, logFailure, kOwnWriteHandles, updateDevice);
  EndTransaction();
}

void CModbusChannel::CompleteWrite() {
  // A write-only record takes the written value as its current value.
  if ((TagFields(*Record()).options & option::kWriteOnly) != 0) Record()->value.Copy(Record()->writeValue);
  FwCompleteWrite(Record(), true, false, kOwnWriteHandles, true);
  EndTransaction();
}

void CModbusChannel::DeliverReadData(std::span<const BYTE> data) {
  CScanTag* const record = Record();
  ModbusTagFields& f = TagFields(*record);
  // A valid answer re-arms both once-only messages, so the next failure is logged again.
  f.options |= option::kReportException | option::kReportUnexpected;
  const auto code = static_cast<std::uint8_t>(f.areaCode);
  // An Omni custom packet answered without data is handled as if the device had returned exception
  // 2, illegal data address.
  if (code == area::kOmniCustomPacket && data.empty()) {
    if (!IgnoreAddressErrors()) {
      ReportBlockError(strings::kBadBlockAddress, kIllegalDataAddress);
      FwIllegalAddress(record);
    } else {
      FwReadFailed(record, false, false);
    }
  } else if (record->flags.isArray) {
    if (DecodeArrayData(*record, data)) {
      FwReadSucceeded(record, true);
    } else {
      FwReadFailed(record, false, false);
    }
  } else if (f.stringType != static_cast<std::int32_t>(StringType::None)) {
    DecodeStringData(*record, data);
    FwTagUpdate(record, true, nullptr, nullptr);
  } else {
    // Coil answers are packed bits and need unpacking; register answers are copied as bytes. A
    // false result from either fails the read.
    const bool copied = area::IsCoil(code) ? CopyBitsToTagData(*record, data) : CopyToTagData(*record, data);
    if (copied) {
      FwReadSucceeded(record, true);
    } else {
      FwReadFailed(record, false, false);
    }
  }
  EndTransaction();
}

void CModbusChannel::DecodeTagValue(CScanTag* record) { ModbusDecodeTagValue(*record); }

}  // namespace nx::modbus_rtu
