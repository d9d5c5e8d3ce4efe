// How the driver reports a Logix tag's outcome: every read and write result goes through
// these wrappers, never to the framework's services directly. Each clears the tag's
// force-symbolic mark and sets its attempts from its device first. They also finish string
// tags through their companion ".LEN" tag: a read is DATA then LEN, and the server sees one
// value, the characters cut at LEN; a write is DATA then LEN, and the server sees one write
// completion. A companion is never reported itself: what it finishes is its string tag.
#pragma once

#include "platform/win/time.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::cipnet {

// The framework's completion services (drivers/vallib_3/services.h) as the driver binds them.
struct TagReports {
  void (*tagUpdate)(CScanTag*, bool clearDeviceError, const WORD* quality, const FILETIME* timestamp) = nullptr;
  void (*readFailed)(CScanTag*, bool report, bool updateDevice) = nullptr;
  void (*readSucceeded)(CScanTag*, bool clearDeviceError) = nullptr;
  void (*tagInvalidate)(CScanTag*, const WORD* quality, const FILETIME* timestamp) = nullptr;
  void (*deactivateTag)(CScanTag*) = nullptr;
  void (*illegalAddress)(CScanTag*) = nullptr;
  void (*completeWrite)(CScanTag*, bool success, bool logFailure, DWORD handle, bool updateDevice) = nullptr;
  void (*setDeviceError)(CScanTag*, bool error, bool report) = nullptr;
  void (*rescheduleRequest)(CScanTag*) = nullptr;
  void (*releaseRequest)(CScanTag*) = nullptr;
};

// The framework's own services.
const TagReports& FrameworkTagReports();

// Where the request machine takes a companion next.
class CompanionQueue {
 public:
  virtual ~CompanionQueue() = default;
  // The LEN write after a string's DATA write: on the device's request queue.
  virtual void QueueLengthWrite(CScanTag& companion) = 0;
  // The LEN read after a string's DATA read: on the channel, to read.
  virtual void QueueLengthRead(CScanTag& companion) = 0;
};

class TagCompletion {
 public:
  TagCompletion(const TagReports& reports, CompanionQueue& companions) : m_reports(reports), m_companions(companions) {}

  // The device's error state from `deviceError`, then the write's outcome. A string tag's good
  // DATA write goes on as its LEN write (the length of the text written, at most the string
  // length), which completes the string tag.
  void CompleteTagWrite(CScanTag& tag, bool success, bool logFailure, bool updateDevice, bool deviceError);
  // A good value. A string tag's DATA value waits for its LEN read, which reports the
  // characters cut at the length.
  void UpdateTagValue(CScanTag& tag, bool clearDeviceError);
  // A bad value; a companion's string tag keeps its characters uncut and is reported good.
  void InvalidateTag(CScanTag& tag);
  void FailTagRead(CScanTag& tag, bool report, bool updateDevice);
  void SucceedTagRead(CScanTag& tag, bool clearDeviceError);
  void DeactivateTag(CScanTag& tag);
  void RejectTagAddress(CScanTag& tag);
  void RescheduleTag(CScanTag& tag);
  void EndTagRequest(CScanTag& tag);
  // A bad address deactivates a String tag and rejects the address of any other; another
  // failure invalidates a String tag and fails any other's read.
  void ReportTagFailure(CScanTag& tag, bool badAddress, bool report, bool updateDevice);

 private:
  const TagReports& m_reports;
  CompanionQueue& m_companions;
};

}  // namespace nx::cipnet
