/*
 * Opens an echo handle, sends echoes through the caller's request cycle until one brings a reply
 * or the attempts end, and turns the first reply record into an outcome. The handle lives for one
 * call only.
 */
#include "drivers/weather_host_tools/drv_ping/echo.h"

#include <cstring>
#include <vector>

namespace nx::ping {

EchoOutcome EchoHost(const IcmpFunctions& icmp, IPAddr address, int attempts, DWORD timeoutMs,
                     kit::BlockingRequest& request) {
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  // This status stands when the handle is refused, attempts is zero or no reply comes.
  EchoOutcome outcome{.status = IP_REQ_TIMED_OUT};
  const HANDLE handle = icmp.createFile();
  if (handle == INVALID_HANDLE_VALUE) return outcome;
  IP_OPTION_INFORMATION options{.Ttl = kEchoTtl, .Tos = 0, .Flags = 0, .OptionsSize = 0, .OptionsData = nullptr};
  std::vector<std::uint8_t> replies(kReplyAreaSize);
  char data[sizeof(kEchoData)];
  std::memcpy(data, kEchoData, sizeof(data));
  if (attempts > 0) {
    request.Run(kit::RequestAttempts(attempts), timeoutMs, [&] {
      std::memset(replies.data(), 0, replies.size());
      outcome.replies =
          icmp.sendEcho(handle, address, data, kEchoDataSize, &options, replies.data(), kReplyAreaSize, timeoutMs);
      // A reply with an error status also finishes the request; answered then stays false.
      return outcome.replies == 0 ? AttemptEnd::NoReply() : AttemptEnd::Finished();
    });
  }
  if (outcome.replies != 0) {
    ICMP_ECHO_REPLY first;
    std::memcpy(&first, replies.data(), sizeof(first));
    outcome.status = first.Status;
    outcome.roundTripMs = first.RoundTripTime;
    outcome.dataSize = first.DataSize;
    outcome.answered = first.Status == IP_SUCCESS;
  }
  icmp.closeHandle(handle);
  return outcome;
}

}  // namespace nx::ping
