/*
 * Serves clock element writes from memory and prepares the one block write that sends them.
 * ServeClockWrite either turns a write into a read, merges its value into the block's image, or
 * leaves a true "_SET" for the queue. StoreClockRead supplies the base bytes, BuildClockSetWrite
 * lays the image over them, and EndClockSet follows once that write is over.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_clock_writes.h"

#include <cstring>

#include "drivers/ab_pccc/cipnet/pccc/pccc_block_images.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_function_files.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_io.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

// The clock's bytes as last read: the data of the element's block.
std::span<std::uint8_t> ClockData(CScanTag& tag) {
  auto* place = static_cast<std::uint8_t*>(FwGetTagData(&tag));
  const std::size_t size = PcccAreaOf(tag).rtcSize;
  // Without block data the span is empty, which StoreClockRead and BuildClockSetWrite both treat
  // as failure.
  return place != nullptr ? std::span<std::uint8_t>(place, size) : std::span<std::uint8_t>{};
}

// The written value into the block's pending image; the tag shows it at once.
bool MergeClockWrite(CScanTag& tag) {
  const std::optional<pccc::PcccTableAddress> address = CheckedPcccAddress(tag);
  if (!address) return false;
  const pccc::PcccValue value = pccc::WrittenValue(tag);
  // Stays false when the block has no image, because With then never runs the lambda.
  bool merged = false;
  BlockImages().With(tag, [&](PcccWriteImage& image) {
    merged = image.Merge(address->address, tag.dataType, value, PcccDialectOf(PcccAreaOf(tag).model));
  });
  if (merged) tag.value = tag.writeValue;
  return merged;
}

}  // namespace

bool WritesClockAsBlock(const CScanTag& tag, bool blockWriteFunctionFiles) {
  const PcccTagArea& area = PcccAreaOf(tag);
  return blockWriteFunctionFiles && IsMicroLogixModel(area.model) && area.Has(kPcccClockTag);
}

bool ServeClockWrite(CScanTag& tag, bool blockWriteFunctionFiles, const TagReports& reports) {
  if (!tag.flags.writeRequest || !WritesClockAsBlock(tag, blockWriteFunctionFiles)) return false;
  PcccTagArea& area = PcccAreaOf(tag);
  // The first pass turns the write into a read and marks it, so the same write is not turned into
  // a read again. After StoreClockRead the value counts as known and a later pass goes on to the
  // merge.
  if (NeedsFunctionFileRead(area, blockWriteFunctionFiles)) {
    tag.flags.writeRequest = false;
    area.Set(kTagReadBeforeWrite, true);
    return false;
  }
  const bool clockSet = IsClockSet(area);
  // A nonzero "_SET" has to reach the device, so it goes to the queue. A zero one falls through
  // and completes as done without touching the image.
  if (clockSet && pccc::WrittenValue(tag).integer != 0) return false;
  const bool done = clockSet || MergeClockWrite(tag);
  reports.completeWrite(&tag, done, !done, kOwnWriteHandles, false);
  return true;
}

bool StoreClockRead(CScanTag& tag, std::span<const std::uint8_t> data) {
  const std::span<std::uint8_t> clock = ClockData(tag);
  // A reply shorter than the clock is refused whole, leaving the old bytes in place; surplus bytes
  // of a longer one are ignored.
  if (clock.empty() || data.size() < clock.size()) return false;
  std::memcpy(clock.data(), data.data(), clock.size());
  PcccAreaOf(tag).Set(kTagValueKnown, true);
  return true;
}

PcccCommand BuildClockSetWrite(CScanTag& tag, const pccc::PcccTableAddress& address, std::uint16_t tns) {
  PcccCommand command;
  const std::span<const std::uint8_t> lastRead = ClockData(tag);
  if (lastRead.empty()) return command;
  // The command is built while With holds the images' lock, so no member can merge a value and no
  // release can drop the image halfway.
  BlockImages().With(tag,
                     [&](PcccWriteImage& image) { command = BuildClockWrite(address, true, image, lastRead, tns); });
  return command;
}

void EndClockSet(CScanTag& tag, const TagReports& reports) {
  if (!BlockImages().With(tag, [](PcccWriteImage& image) { image.RequestClear(); })) return;
  tag.value.SetBool(TRUE);
  reports.tagUpdate(&tag, true, nullptr, nullptr);
}

}  // namespace nx::cipnet
