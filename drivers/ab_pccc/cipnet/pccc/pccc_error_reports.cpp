/*
 * Builds the failure report in two parts. PcccFileLetters and PcccElementText name the place the
 * way a user writes the address, and ReportPcccFailure picks the message number and the device
 * error from the record's kind and status. The flag for the local node's message belongs to the
 * caller and is set here but not cleared.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_error_reports.h"

#include <string_view>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/protocols/pccc/file_table.h"
#include "drivers/protocols/pccc/messages.h"

namespace nx::cipnet {
namespace {

struct Letters {
  std::uint16_t code;
  std::u16string_view letters;
};

constexpr Letters kLetters[] = {
    {0x82, u"O"},     {0x83, u"I"},    {0x84, u"S"},    {0x85, u"B"},    {0x86, u"T"},     {0x87, u"C"},
    {0x88, u"R"},     {0x89, u"N"},    {0x8A, u"F"},    {0x8E, u"A"},    {0x91, u"L"},     {0xD0, u"D"},
    {0x808D, u"ST"},  {0x80D1, u"BT"}, {0x80D2, u"PD"}, {0x80D3, u"MG"}, {0xC0E0, u"HSC"}, {0xC0E4, u"RTC"},
    {0x406A, u"IOS"}, {0x8092, u"MG"}, {0x8093, u"PD"},
};

// Kept out of the table because its letters depend on the function instance.
constexpr std::uint16_t kCommsStatus = 0x4048;

bool IsIoCode(std::uint16_t code) { return code == 0x82 || code == 0x83; }

// Digits are put in front as they come, and the loop runs at least once so that 0 gives "0".
// Number(10, 8) gives "12". Bases above 10 would run past the digit characters.
std::u16string Number(unsigned value, unsigned base) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % base));
    value /= base;
  } while (value != 0);
  return digits;
}

}  // namespace

std::u16string PcccFileLetters(std::uint16_t fileTypeCode, unsigned functionInstance) {
  if (fileTypeCode == kCommsStatus) return functionInstance == 1 ? u"CS1" : u"CS0";
  // T, C and R come with and without their structure bit.
  const auto plain = static_cast<std::uint16_t>(fileTypeCode & 0xFF);
  for (const Letters& l : kLetters) {
    // The low byte is compared for 0x8086 to 0x8088 alone: 0x8087 becomes 0x87 and finds "C",
    // while a code such as 0x808D must match in full.
    if (l.code == fileTypeCode || (fileTypeCode >= 0x8086 && fileTypeCode <= 0x8088 && l.code == plain)) {
      return std::u16string(l.letters);
    }
  }
  return {};
}

std::u16string PcccElementText(int model, std::uint16_t fileTypeCode, unsigned element,
                               std::span<const pccc::SlcSlot> slots) {
  if (IsIoCode(fileTypeCode) && IsPlc5Model(model)) return Number(element, 8);
  if (IsIoCode(fileTypeCode) && IsSlcModularModel(model)) {
    const bool input = fileTypeCode == 0x83;
    // Finds the slot whose words hold the element; slots count from 1, the span from 0. With 2
    // input words below slot 2 and 4 words in it, element 3 passes 3 < 6 and reads "2.1".
    for (std::size_t slot = 1; slot <= slots.size(); ++slot) {
      const pccc::SlcSlot& s = slots[slot - 1];
      if (s.Empty() || s.Words(input) == pccc::kNoModule) continue;
      const auto below = static_cast<unsigned>(pccc::SumSlotWords(slots, input, static_cast<int>(slot)));
      if (element < below + static_cast<unsigned>(s.Words(input))) {
        return Number(static_cast<unsigned>(slot), 10) + u"." + Number(element - below, 10);
      }
    }
  }
  // Other files and models show the plain decimal number, as does an I/O element that no slot
  // holds.
  return Number(element, 10);
}

PcccFailure ReportPcccFailure(PcccErrorRecord& record, bool write, const PcccFailedTag& tag, bool& localNodeLogged) {
  PcccFailure failure;
  // The record goes back to NoReply before anything else, so a later request that gets no answer
  // is not reported with this one's status.
  const PcccErrorRecord seen = record;
  record = PcccErrorRecord{};
  failure.status = seen.status;
  failure.extended = seen.extended;
  failure.letters = PcccFileLetters(tag.fileTypeCode, tag.functionInstance);
  failure.fileNumber = tag.fileNumber;
  failure.element = PcccElementText(tag.model, tag.fileTypeCode, tag.element, tag.slots);
  failure.elementCount = write ? 0 : tag.elementCount;
  const bool functionFile = pccc::IsFunctionFileType(tag.fileTypeCode);
  // Data-file messages sit one below their function-file ones: a failed data-file read frame gives
  // 2539 - 1 = 2538.
  const auto pick = [&](unsigned functionMessage) { return functionFile ? functionMessage : functionMessage - 1; };
  switch (seen.kind) {
    case PcccErrorKind::NoReply:
      // No reply leaves the message at 0; the timeout and device error flags carry the failure.
      failure.timedOut = true;
      failure.deviceError = true;
      break;
    case PcccErrorKind::Frame:
      failure.message = pick(write ? kMessagePcccWriteFrame : kMessagePcccReadFrame);
      break;
    case PcccErrorKind::Status:
      if (seen.status == pccc::kExtendedStatus) {
        failure.message = pick(write ? kMessagePcccWriteExtended : kMessagePcccReadExtended);
      } else if (seen.status == kLocalNodeStatus) {
        failure.deviceError = true;
        if (write) {
          // The pair runs the other way here, with the data file one above (2564), so pick does
          // not fit.
          failure.message = functionFile ? kMessagePcccWriteLocalNode : kMessagePcccWriteLocalNode + 1;
        } else if (!localNodeLogged) {
          // One message serves both kinds of file. Later reads keep message 0 but still raise the
          // device error.
          failure.message = kMessagePcccLocalNode;
          localNodeLogged = true;
        }
      } else {
        failure.message = pick(write ? kMessagePcccWriteStatus : kMessagePcccReadStatus);
      }
      break;
  }
  return failure;
}

}  // namespace nx::cipnet
