/*
 * Turns the outcome of a tag's request into calls of the framework's services and makes the two
 * transfers of a string tag look like one. When a string's DATA has gone well, its companion is
 * linked to it (`owned.stringTag`) and queued; when the companion comes back, by whichever method,
 * the link is taken off and the outcome goes to the string tag. That link is the one thing that
 * tells a companion at work for its string from a plain tag.
 */
#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/contract/device.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::cipnet {
namespace {

// Lengths from 65536 on leave a string as it is.
constexpr DWORD kLengthLimit = 0x10000;

void Prepare(CScanTag& tag) {
  LogixTagArea& area = AreaOf(tag);
  area.Set(kTagForceSymbolic, false);
  // A tag without a device gets 0 attempts.
  area.attemptsLeft = tag.device != nullptr ? kit::RequestAttempts::Of(*tag.device).Setting() : 0;
}

std::u16string_view TextOf(const CVariantValue& value) {
  return value.vt == VT_BSTR && value.bstrVal != nullptr ? std::u16string_view(value.bstrVal) : std::u16string_view();
}

// The companion of a string tag; null for any other tag.
CScanTag* LengthTagOf(CScanTag& tag) {
  if (tag.dataType != DATATYPE_STRING) return nullptr;
  CScanTag* companion = nullptr;
  TagRegistry().With(AreaOf(tag).owned, [&](LogixTagOwned& owned) { companion = owned.lengthTag.get(); });
  return companion;
}

// On a companion that is finishing its string tag: that tag, the link undone. Else null.
CScanTag* TakeStringTag(CScanTag& companion) {
  CScanTag* stringTag = nullptr;
  // The swap reads and clears the link in one step, so a string tag is finished once per
  // hand-over: a second take finds null.
  TagRegistry().With(AreaOf(companion).owned, [&](LogixTagOwned& owned) { std::swap(stringTag, owned.stringTag); });
  return stringTag;
}

// Looks without taking: SucceedTagRead asks this and then calls UpdateTagValue, which must still
// find the link.
bool IsFinishingString(CScanTag& companion) {
  bool finishing = false;
  TagRegistry().With(AreaOf(companion).owned, [&](LogixTagOwned& owned) { finishing = owned.stringTag != nullptr; });
  return finishing;
}

void HandToCompanion(CScanTag& companion, CScanTag& stringTag) {
  TagRegistry().With(AreaOf(companion).owned, [&](LogixTagOwned& owned) { owned.stringTag = &stringTag; });
}

void FinishWrite(const TagReports& reports, CScanTag& tag, bool success, bool logFailure, bool updateDevice,
                 bool deviceError) {
  Prepare(tag);
  reports.setDeviceError(&tag, deviceError, deviceError);
  reports.completeWrite(&tag, success, logFailure, kOwnWriteHandles, updateDevice);
}

// A companion's LEN that did not come: a write of the string fails, a read reports the
// characters uncut. False for any other tag.
bool FinishWithoutLength(const TagReports& reports, CScanTag& tag) {
  CScanTag* stringTag = TakeStringTag(tag);
  if (stringTag == nullptr) return false;
  // Read before it is cleared, as it alone tells here whether a LEN write or a LEN read was lost.
  const bool write = tag.flags.writeRequest;
  tag.flags.writeRequest = false;
  tag.writeValue.Clear();
  if (write) {
    FinishWrite(reports, *stringTag, false, true, false, false);
  } else {
    Prepare(*stringTag);
    reports.tagUpdate(stringTag, true, nullptr, nullptr);
  }
  return true;
}

}  // namespace

const TagReports& FrameworkTagReports() {
  // The values go in by position, so their order must be that of the fields in TagReports. Several
  // fields share a signature (deactivateTag, illegalAddress, rescheduleRequest, releaseRequest),
  // and a swap among them would still compile. Being static, the object outlives each
  // TagCompletion that keeps a reference to it.
  static const TagReports reports{FwTagUpdate,         FwReadFailed,     FwReadSucceeded, FwTagInvalidate,
                                  FwDeactivateTag,     FwIllegalAddress, FwCompleteWrite, FwSetDeviceError,
                                  FwRescheduleRequest, FwReleaseRequest};
  return reports;
}

// Runs twice for a string tag written well: first for the tag itself, which queues its companion,
// then for the companion, which completes the string tag. A failed DATA write is reported at once
// and no LEN is sent.
void TagCompletion::CompleteTagWrite(CScanTag& tag, bool success, bool logFailure, bool updateDevice,
                                     bool deviceError) {
  if (CScanTag* stringTag = TakeStringTag(tag)) {
    Prepare(tag);
    tag.flags.writeRequest = false;
    tag.writeValue.Clear();
    FinishWrite(m_reports, *stringTag, success, logFailure, updateDevice, deviceError);
    return;
  }
  CScanTag* companion = success ? LengthTagOf(tag) : nullptr;
  if (companion == nullptr) {
    FinishWrite(m_reports, tag, success, logFailure, updateDevice, deviceError);
    return;
  }
  Prepare(tag);
  m_reports.setDeviceError(&tag, deviceError, deviceError);
  // Five characters for a string length of 82 give LEN 5, a hundred give 82, and a value that is
  // no text gives 0.
  const std::size_t length = std::min<std::size_t>(TextOf(tag.writeValue).size(), AreaOf(tag).stringLength);
  companion->flags.writeRequest = true;
  companion->writeValue.Clear();
  companion->writeValue.SetDWord(static_cast<DWORD>(length));
  // The link must stand before the companion is queued: a companion that completes without it
  // would be reported as a tag of its own.
  HandToCompanion(*companion, tag);
  m_companions.QueueLengthWrite(*companion);
}

void TagCompletion::UpdateTagValue(CScanTag& tag, bool clearDeviceError) {
  Prepare(tag);
  if (CScanTag* stringTag = TakeStringTag(tag)) {
    Prepare(*stringTag);
    const DWORD length = tag.value.GetDWord();
    const std::u16string_view text = TextOf(stringTag->value);
    // With "HELLO" read and a string length of 82, LEN 3 leaves "HEL", while LEN 5 or 70000
    // changes nothing. The cut text is copied into a string of its own first, because the view
    // points into the very value that SetString replaces.
    if (length < AreaOf(*stringTag).stringLength && length < kLengthLimit && length < text.size()) {
      stringTag->value.SetString(std::u16string(text.substr(0, length)).c_str());
    }
    m_reports.tagUpdate(stringTag, clearDeviceError, nullptr, nullptr);
    return;
  }
  if (CScanTag* companion = LengthTagOf(tag)) {
    // Should the LEN not come, FinishWithoutLength goes by this flag: left set, it would fail a
    // write instead of reporting the characters read.
    companion->flags.writeRequest = false;
    Prepare(*companion);
    HandToCompanion(*companion, tag);
    m_companions.QueueLengthRead(*companion);
    return;
  }
  m_reports.tagUpdate(&tag, clearDeviceError, nullptr, nullptr);
}

void TagCompletion::InvalidateTag(CScanTag& tag) {
  Prepare(tag);
  if (!FinishWithoutLength(m_reports, tag)) m_reports.tagInvalidate(&tag, nullptr, nullptr);
}

void TagCompletion::FailTagRead(CScanTag& tag, bool report, bool updateDevice) {
  Prepare(tag);
  if (!FinishWithoutLength(m_reports, tag)) m_reports.readFailed(&tag, report, updateDevice);
}

void TagCompletion::SucceedTagRead(CScanTag& tag, bool clearDeviceError) {
  // A companion's LEN still has to cut its string's characters, so it takes the way of a new
  // value.
  if (IsFinishingString(tag)) {
    UpdateTagValue(tag, clearDeviceError);
    return;
  }
  Prepare(tag);
  m_reports.readSucceeded(&tag, clearDeviceError);
}

void TagCompletion::DeactivateTag(CScanTag& tag) {
  Prepare(tag);
  if (!FinishWithoutLength(m_reports, tag)) m_reports.deactivateTag(&tag);
}

void TagCompletion::RejectTagAddress(CScanTag& tag) {
  Prepare(tag);
  if (!FinishWithoutLength(m_reports, tag)) m_reports.illegalAddress(&tag);
}

void TagCompletion::RescheduleTag(CScanTag& tag) {
  Prepare(tag);
  CScanTag* stringTag = TakeStringTag(tag);
  // The framework is given the string tag, not the companion, and with the link gone the next pass
  // starts from the string tag again.
  m_reports.rescheduleRequest(stringTag != nullptr ? stringTag : &tag);
}

void TagCompletion::EndTagRequest(CScanTag& tag) {
  Prepare(tag);
  CScanTag* stringTag = TakeStringTag(tag);
  m_reports.releaseRequest(stringTag != nullptr ? stringTag : &tag);
}

void TagCompletion::ReportTagFailure(CScanTag& tag, bool badAddress, bool report, bool updateDevice) {
  const bool text = tag.dataType == DATATYPE_STRING;
  if (badAddress) {
    text ? DeactivateTag(tag) : RejectTagAddress(tag);
  } else if (text) {
    InvalidateTag(tag);
  } else {
    // `report` and `updateDevice` count only here; the other outcomes take neither.
    FailTagRead(tag, report, updateDevice);
  }
}

}  // namespace nx::cipnet
