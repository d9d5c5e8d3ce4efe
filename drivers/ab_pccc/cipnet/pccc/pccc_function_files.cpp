/*
 * Holds the decisions for clock writes sent as a block: which element triggers the write, when a
 * read must come first, and which command results.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_function_files.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/protocols/pccc/address.h"

namespace nx::cipnet {
namespace {

// The member name in packed form, so "_SET" is recognised by comparing integers.
constexpr std::uint32_t kClockSet = pccc::PackSubElement("_SET");

}  // namespace

bool IsClockSet(const PcccTagArea& area) { return area.Has(kPcccClockTag) && area.memberCode == kClockSet; }

bool NeedsFunctionFileRead(const PcccTagArea& area, bool blockWriteFunctionFiles) {
  // Either flag stops a further read: the value is known, or its read is already under way.
  return blockWriteFunctionFiles && IsMicroLogixModel(area.model) && area.Has(kPcccClockTag) &&
         !area.Has(kTagValueKnown) && !area.Has(kTagReadBeforeWrite);
}

PcccCommand BuildClockWrite(const pccc::PcccTableAddress& address, bool value, const PcccWriteImage& image,
                            std::span<const std::uint8_t> lastRead, std::uint16_t tns) {
  if (address.address.subElementName == kClockSet && value) {
    return BuildRtcBlockWrite(address, image.Values(), image.Marks(), lastRead, tns);
  }
  // Merged elements and a false "_SET" send no clock data, and no reply bytes are expected.
  PcccCommand bare;
  bare.bare = true;
  bare.expectedBytes = 0;
  return bare;
}

}  // namespace nx::cipnet
