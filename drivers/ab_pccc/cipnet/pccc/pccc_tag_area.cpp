/*
 * Copies the outcome of the address check into the tag's driver area when the tag is attached.
 * Later commands parse the address text again and take only flags and report fields from here.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"

namespace nx::cipnet {
namespace {

constexpr std::uint16_t kClockFileType = 0xC0E4;

}  // namespace

PcccTagArea InitPcccTagArea(const pccc::PcccTableAddress& parsed, int model) {
  const pccc::PcccAddress& a = parsed.address;
  PcccTagArea area;
  area.fileType = a.fileTypeCode;
  area.fileNumber = a.frameFileNumber;
  area.element = a.frameElement;
  area.model = static_cast<std::uint16_t>(model);
  area.functionFileNumber = a.functionFileInstance;
  area.memberCode = a.subElementName;
  const bool functionFile = pccc::IsFunctionFileType(a.fileTypeCode);
  const bool clock = functionFile && a.fileTypeCode == kClockFileType;
  // Plain assignment, so it has to come before the Set calls, whose bits it would otherwise wipe
  // out.
  area.tagFlags = kPcccNewRecord;
  area.Set(kPcccFunctionFile, functionFile);
  area.Set(kPcccMaskedWrite, parsed.readModifyWrite);
  area.Set(kPcccClockTag, clock);
  // Any tag outside the clock file keeps 0.
  area.rtcSize = clock ? a.readSize : 0;
  area.attemptsLeft = -1;
  area.byteOffset = a.subElementOffset;
  area.oddLength = a.oddLength;
  area.blockSpan = static_cast<std::uint16_t>(parsed.blockSize);
  area.elementSize = static_cast<std::uint16_t>(parsed.elementSize);
  area.addressMask = parsed.levelMask;
  return area;
}

}  // namespace nx::cipnet
