// Datagrams as a master or a simulated module receives them: a reply that checks holds its data
// inside the datagram, and a request that parses builds back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/protocols/koyo/ecom_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  nx::koyo::EcomReply reply;
  if (nx::koyo::ParseEcomReply(bytes, reply) == nx::koyo::EcomReplyCheck::Good && !reply.data.empty() &&
      (reply.data.data() < data || reply.data.data() + reply.data.size() > data + size)) {
    std::abort();
  }
  nx::koyo::EcomRequest request;
  if (nx::koyo::ParseEcomRequest(bytes, request)) {
    std::vector<std::uint8_t> again;
    switch (request.kind) {
      case nx::koyo::EcomRequest::Kind::Read:
        again = nx::koyo::EcomRead(request.sequence, request.address, request.byteCount);
        break;
      case nx::koyo::EcomRequest::Kind::BlockWrite:
        again = nx::koyo::EcomBlockWrite(request.sequence, request.address, request.data);
        break;
      case nx::koyo::EcomRequest::Kind::BitWrite:
        again = nx::koyo::EcomBitWrite(request.sequence, request.set, request.address);
        break;
    }
    if (again != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
  }
  return 0;
}
