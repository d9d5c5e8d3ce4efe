/*
 * Logs what went wrong with a tag, then ends its request through TagCompletion, with an outcome
 * chosen by its kind: a write, a block record or a single read. Of a tag's read errors told by the
 * device, repeats are kept out of the log by a mark on the tag. ReportTagOutOfAttempts logs and
 * then ends in ReleaseForThisPass, which also serves alone.
 */
#include "drivers/ab_pccc/cipnet/channel/tag_error_reports.h"

#include "common/contract/tag.h"
#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"
#include "drivers/ab_pccc/cipnet/tags/block_requests.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

// Only looks at the link, so that CompleteTagWrite can still take it and finish the string tag.
bool IsLengthCompanion(const CScanTag& tag) {
  bool companion = false;
  TagRegistry().With(AreaOf(tag).owned, [&](const LogixTagOwned& owned) { companion = owned.stringTag != nullptr; });
  return companion;
}

}  // namespace

void ReportTagCipError(CScanTag& tag, std::uint8_t status, std::uint16_t extended, TagCompletion& completion) {
  LogixTagArea& area = AreaOf(tag);
  CString device;
  tag.GetDeviceName(device);
  const WCHAR* address = tag.tag != nullptr ? tag.tag->GetAddress() : u"";
  const auto general = static_cast<unsigned>(status);
  const auto more = static_cast<unsigned>(extended);
  if (tag.flags.writeRequest) {
    // A LEN write refused by the device does not fail the string: its DATA was written before, so
    // the write completes as good, with no message.
    if (IsLengthCompanion(tag)) {
      completion.CompleteTagWrite(tag, true, false, false, false);
      return;
    }
    FwLogMessage(kMessageTagWriteCipError, address, static_cast<const WCHAR*>(device), general, more);
    completion.CompleteTagWrite(tag, false, false, false, false);
    return;
  }
  area.Set(kTagValueKnown, false);
  // Read before it is set: the first error is logged, later ones stay silent while the mark
  // stands.
  const bool logged = area.Has(kTagErrorLogged);
  area.Set(kTagErrorLogged, true);
  if (tag.flags.blockRecord) {
    const std::optional<BlockRead> block = BlockReadOf(tag);
    if (!logged && block) {
      const std::u16string first = ElementAddress(address, block->firstElement, true);
      FwLogMessage(kMessageBlockReadCipError, static_cast<unsigned>(block->elementCount), first.c_str(),
                   static_cast<const WCHAR*>(device), general, more);
    }
    completion.RejectTagAddress(tag);
    return;
  }
  if (!logged) FwLogMessage(kMessageTagReadCipError, address, static_cast<const WCHAR*>(device), general, more);
  completion.InvalidateTag(tag);
}

void ReleaseForThisPass(CScanTag& tag, TagCompletion& completion, bool writeMessage) {
  LogixTagArea& area = AreaOf(tag);
  area.Set(kTagQueued, false);
  // A tag still reading ahead of its write counts as a write: it is turned back into one, so that
  // the server gets a write completion and not a read result.
  if (tag.flags.writeRequest || area.Has(kTagReadBeforeWrite)) {
    area.Set(kTagReadBeforeWrite, false);
    tag.flags.writeRequest = true;
    completion.CompleteTagWrite(tag, false, writeMessage, false, false);
  } else if (tag.flags.blockRecord) {
    completion.FailTagRead(tag, false, false);
  } else {
    completion.InvalidateTag(tag);
  }
}

void ReportTagOutOfAttempts(CScanTag& tag, TagCompletion& completion) {
  CString device;
  tag.GetDeviceName(device);
  const WCHAR* address = tag.tag != nullptr ? tag.tag->GetAddress() : u"";
  // Holds only until the completion below, where the attempts are set from the device again.
  AreaOf(tag).attemptsLeft = -1;
  if (tag.flags.writeRequest || AreaOf(tag).Has(kTagReadBeforeWrite)) {
    FwLogMessage(kMessageTagWriteFraming, address, static_cast<const WCHAR*>(device));
  } else if (tag.flags.blockRecord) {
    const std::optional<BlockRead> block = BlockReadOf(tag);
    const std::u16string first = ElementAddress(address, block ? block->firstElement : 0, block.has_value());
    FwLogMessage(kMessageBlockReadFraming, static_cast<unsigned>(block ? block->elementCount : 0), first.c_str(),
                 static_cast<const WCHAR*>(device));
  } else {
    FwLogMessage(kMessageTagReadFraming, address, static_cast<const WCHAR*>(device));
  }
  // False, as the failure has just been logged.
  ReleaseForThisPass(tag, completion, false);
}

}  // namespace nx::cipnet
