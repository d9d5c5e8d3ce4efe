/*
 * Turns a failed request into at most one log line, its text chosen by the reason and by how the
 * record's file is addressed. Reads enter through LogReadFailureOnce, which checks the failure
 * against the key kept in the record's tag fields and passes only a new one to LogReadFailure;
 * ClearLastFailure empties that key. Writes go through LogWriteFailure, which keeps no such state.
 */
#include "drivers/ab_pccc/serlink/failure_messages.h"

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/serlink/device_prop.h"
#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/ab_pccc/serlink/strings.h"
#include "drivers/ab_pccc/serlink/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::serlink {
namespace {

constexpr std::uint8_t kOutputCode = 0x82;
constexpr std::uint8_t kInputCode = 0x83;

// The bytes of one element of the file, as its read blocks count them.
unsigned ElementBytes(std::uint8_t code) {
  switch (code) {
    case 0x86:  // T
    case 0x87:  // C
    case 0x88:  // R
      return 6;
    case 0x8A:  // F
    case 0x91:  // L
      return 4;
    default:
      return 2;
  }
}

struct ReadTexts {
  UINT file;
  UINT functionFile;
};

// A timeout gives {0, 0}, and LogReadFailure takes a zero file text as nothing to log. A read that
// timed out therefore leaves no line from here, while LogWriteFailure does log timeouts.
ReadTexts ReadTextsOf(Df1Failure failure) {
  switch (failure) {
    case Df1Failure::Status:
      return {strings::kReadStatus, strings::kReadFunctionFileStatus};
    case Df1Failure::Framing:
      return {strings::kReadFraming, strings::kReadFunctionFileFraming};
    case Df1Failure::Checksum:
      return {strings::kReadChecksum, strings::kReadFunctionFileChecksum};
    case Df1Failure::SinkFull:
      return {strings::kReadSinkFull, strings::kReadFunctionFileSinkFull};
    case Df1Failure::SourceEmpty:
      return {strings::kReadSourceEmpty, strings::kReadFunctionFileSourceEmpty};
    case Df1Failure::Timeout:
      break;
  }
  return {0, 0};
}

CString DeviceNameOf(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

void LogReadFailure(const CScanTag& record, const FailureDetail& d) {
  const ReadTexts texts = ReadTextsOf(d.failure);
  if (texts.file == 0) return;
  const Df1TagFields& f = FieldsOf(record);
  const auto code = static_cast<std::uint8_t>(f.fileTypeCode & 0xFF);
  const std::u16string letters = FileLettersOf(f.fileTypeCode, f.functionFileInstance);
  const CString device = DeviceNameOf(record);
  // `name` points into `device`, so the CString must stay a local that outlives the log calls; a
  // pointer taken from DeviceNameOf's temporary would dangle.
  const auto* name = static_cast<const WCHAR*>(device);
  const int element = static_cast<int>(FirstElementOf(record));
  const int sts = d.status;
  const int ext = d.extendedStatus;
  // Handled before the I/O cases because the function-file texts take no file number.
  if (f.isFunctionFile != 0) {
    FwLogMessage(texts.functionFile, letters.c_str(), element, name, sts, ext);
    return;
  }
  const bool io = code == kOutputCode || code == kInputCode;
  // Only a status failure has its own I/O texts: a checksum failure on a PLC-5 output file falls
  // through to the common text at the end.
  if (d.failure == Df1Failure::Status && io && IsPlc5(f.model)) {
    FwLogMessage(strings::kReadStatusOctal, letters.c_str(), static_cast<int>(f.fileNumber), element, name, sts, ext);
    return;
  }
  if (d.failure == Df1Failure::Status && io && IsSlcModular(f.model)) {
    const Df1DeviceSettings settings = DeviceSettingsOf(record.device->GetCustomProp());
    // The word number is turned into a slot and an offset with the device's slot settings,
    // searched on the input side for code 0x83 and on the output side for 0x82.
    const pccc::SlotWord at = pccc::FindSlotForWord(settings.slots, code == kInputCode, element);
    FwLogMessage(strings::kReadStatusSlot, letters.c_str(), static_cast<int>(f.fileNumber), at.slot, at.offset, name,
                 sts, ext);
    return;
  }
  FwLogMessage(texts.file, letters.c_str(), static_cast<int>(f.fileNumber), element, name, sts, ext);
}

}  // namespace

// Only the low byte of the code counts, and two codes can share letters (0x92 and 0xD3 both give
// MG). An unknown code gives an empty text, so the message is still logged, without letters.
std::u16string FileLettersOf(std::uint16_t fileTypeCode, unsigned instance) {
  switch (fileTypeCode & 0xFF) {
    case 0x82:
      return u"O";
    case 0x83:
      return u"I";
    case 0x84:
      return u"S";
    case 0x85:
      return u"B";
    case 0x86:
      return u"T";
    case 0x87:
      return u"C";
    case 0x88:
      return u"R";
    case 0x89:
      return u"N";
    case 0x8A:
      return u"F";
    case 0x8D:
      return u"ST";
    case 0x8E:
      return u"A";
    case 0x91:
      return u"L";
    case 0x92:
    case 0xD3:
      return u"MG";
    case 0x93:
    case 0xD2:
      return u"PD";
    case 0xD0:
      return u"D";
    case 0xD1:
      return u"BT";
    case 0xE0:
      return u"HSC";
    case 0xE4:
      return u"RTC";
    case 0x6A:
      return u"IOS";
    case 0x48:
      return instance == 0 ? u"CS0" : u"CS1";
    default:
      return u"";
  }
}

unsigned FirstElementOf(const CScanTag& record) {
  const Df1TagFields& f = FieldsOf(record);
  if (ReadsOnItsOwn(record)) return f.element;
  // `offset` is in bytes and `blockStart` in elements, hence the division: in a timer block
  // starting at element 10, offset 12 gives 10 + 12 / 6 = 12.
  return f.blockStart + static_cast<unsigned>(record.offset) / ElementBytes(static_cast<std::uint8_t>(f.fileTypeCode));
}

void LogReadFailureOnce(CScanTag& record, const FailureDetail& d) {
  // Only a status error is told apart by its status bytes.
  const bool status = d.failure == Df1Failure::Status;
  // The status bytes of other failures are zeroed, so two checksum failures carrying different
  // bytes still make the same key and count as a repeat.
  const ab_pccc::ReadFailureKey key{static_cast<std::uint8_t>(d.failure), status ? d.status : std::uint8_t{0},
                                    status ? d.extendedStatus : std::uint8_t{0}};
  // The key is checked for a timeout too, although LogReadFailure then writes nothing.
  if (MutableFieldsOf(record).readFailure.IsNew(key)) LogReadFailure(record, d);
}

void ClearLastFailure(CScanTag& record) { MutableFieldsOf(record).readFailure.Clear(); }

void LogWriteFailure(const CScanTag& record, const FailureDetail& d) {
  const CString device = DeviceNameOf(record);
  const auto* name = static_cast<const WCHAR*>(device);
  const WCHAR* address = record.tag->GetAddress();
  switch (d.failure) {
    case Df1Failure::Status:
      FwLogMessage(strings::kWriteStatus, address, name, static_cast<int>(d.status),
                   static_cast<int>(d.extendedStatus));
      break;
    case Df1Failure::Framing:
      FwLogMessage(strings::kWriteFraming, address, name);
      break;
    case Df1Failure::Checksum:
      FwLogMessage(strings::kWriteChecksum, address, name);
      break;
    case Df1Failure::SinkFull:
      FwLogMessage(strings::kWriteSinkFull, address, name);
      break;
    case Df1Failure::SourceEmpty:
      FwLogMessage(strings::kWriteSourceEmpty, address, name);
      break;
    case Df1Failure::Timeout:
      // This text takes the device name before the address, the reverse of the other write
      // messages.
      FwLogMessage(strings::kWriteTimeout, name, address);
      break;
  }
}

}  // namespace nx::serlink
