// The serving side against a small map. The first byte chooses the protocol's limits or those of
// a device that differs; the rest is the request PDU. A normal (non-exception) answer must come
// only for a request whose length the RTU request sizing agrees with.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/pdu_length.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"
#include "drivers/protocols/modbus/tests/memory_map.h"

using namespace nx::modbus;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const ServerLimits relaxed = {.maxReadBits = 4000,
                                .maxWriteRegisters = 124,
                                .countException = exception::kIllegalDataAddress,
                                .acceptEmptyReads = true};
  const ServerLimits limits = data[0] & 1 ? relaxed : ServerLimits{};
  const std::span<const std::uint8_t> request(data + 1, size - 1);

  testing::MemoryMap map(64);
  ReplyPdu reply{};
  const std::size_t length = Serve(request, map, reply, limits);
  if (request.empty()) {
    Require(length == 0);
    return 0;
  }
  Require(length >= 2 && length <= kMaxPduLength);
  const std::uint8_t function = request[0];
  if (function >= kExceptionFlag) {  // no function has this code: illegal function
    Require(length == 2 && reply[1] == exception::kIllegalFunction);
    return 0;
  }
  if (reply[0] == (function | kExceptionFlag)) {
    Require(length == 2 && reply[1] >= exception::kIllegalFunction && reply[1] <= exception::kIllegalDataValue);
    return 0;
  }
  Require(reply[0] == function);
  if (function != fc::kDiagnostics) {
    const PduLength sized = PduSizer::ForRequests().Measure(request);
    Require(sized.known && sized.bytes == request.size());
  }
  return 0;
}
