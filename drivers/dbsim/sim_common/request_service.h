// How a simulation driver's channel serves the framework's requests on its tick: at most
// 201 requests per tick, each completed at once, as simulated values never wait for a
// device.
#pragma once

#include "platform/win/types.h"

class CChannelContext;
class CScanTag;

namespace nx::dbsim {

inline constexpr int kMaxRequestsPerTick = 201;

// Takes requests until none is left, `serve` returns false (which ends this tick's service)
// or 201 were served.
template <typename Serve>
void ServeRequests(CChannelContext* context, Serve&& serve);

bool IsWriteRequest(const CScanTag& record);

// A write that was carried out (or not): completed with the failure logged and the
// device's state following the outcome.
void CompleteWrite(CScanTag& record, bool success);
// A write whose device could not be had: failed, and the device marked in error.
void FailWriteWithoutDevice(CScanTag& record);
// A read's value goes to the tag and the device leaves its error state.
void DeliverValue(CScanTag& record);
// A read without a value: the device is marked in error and the tag invalidated.
void FailRead(CScanTag& record);

// The next request of the channel (FwGetNextRequest).
CScanTag* NextRequest(CChannelContext* context);

// Serves one request: `write` stores the write value, `read` fetches the value, each
// answering whether it worked. A write whose device could not be had fails and ends the
// tick's service (false); a read that fails is invalidated.
template <typename Write, typename Read>
bool ServeRequest(CScanTag& record, bool deviceFound, Write&& write, Read&& read);

template <typename Serve>
void ServeRequests(CChannelContext* context, Serve&& serve) {
  for (int served = 0; served < kMaxRequestsPerTick; ++served) {
    CScanTag* record = NextRequest(context);
    if (record == nullptr || !serve(*record)) return;
  }
}

template <typename Write, typename Read>
bool ServeRequest(CScanTag& record, bool deviceFound, Write&& write, Read&& read) {
  if (IsWriteRequest(record)) {
    if (!deviceFound) {
      FailWriteWithoutDevice(record);
      return false;
    }
    CompleteWrite(record, write());
    return true;
  }
  if (read()) {
    DeliverValue(record);
  } else {
    FailRead(record);
  }
  return true;
}

}  // namespace nx::dbsim
