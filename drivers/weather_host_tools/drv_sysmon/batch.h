// The requests read in one pass of the system monitor: due reads of one device, at most its
// QuerySize and never more than 100. A request of another device, or one beyond the limit, is
// held over and opens the next batch. Writes are failed at once: every counter is read-only.
#pragma once

#include <array>
#include <cstddef>
#include <span>

class CDevice;
class CScanTag;

namespace nx::sysmon {

inline constexpr int kMaxQuerySize = 100;
inline constexpr int kDefaultQuerySize = 50;

// What the batch needs of the channel: the framework's request queue and the devices' settings.
class RequestSource {
 public:
  virtual ~RequestSource() = default;
  // The next request, or null (FwGetNextRequest).
  virtual CScanTag* NextRequest() = 0;
  // Completes a write as failed (FwCompleteWrite).
  virtual void FailWrite(CScanTag* record) = 0;
  // The device's QuerySize setting.
  virtual int QuerySize(const CDevice* device) = 0;
};

class RequestBatch {
 public:
  // Gathers the next batch, the held-over request first; empty when nothing is due.
  std::span<CScanTag* const> Gather(RequestSource& source);

  // The request held over for the next batch, given up (the caller ends it): at the channel's end.
  CScanTag* ReleaseHeldOver();

 private:
  std::array<CScanTag*, kMaxQuerySize> m_members{};
  std::size_t m_count = 0;
  CScanTag* m_heldOver = nullptr;
};

}  // namespace nx::sysmon
