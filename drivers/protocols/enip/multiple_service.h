// The Multiple Service Packet (service 0x0A to the Message Router): several embedded requests
// in one, behind a count and a table of their offsets; and the walk of its reply, which
// checks every count and offset against the bytes before it takes a reply.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nx::enip {

// The embedded requests as one request (service onwards).
std::vector<std::uint8_t> BuildMultipleServicePacket(std::span<const std::vector<std::uint8_t>> services);

enum class MultipleServiceError {
  Ok,
  Short,      // the count or the offset table runs past the end
  BadOffset,  // an offset points before the table's end, past the data, or behind the next one
};
std::string_view MultipleServiceErrorName(MultipleServiceError error);

// The embedded replies of a reply's data (behind its reply head), in order, each up to the
// next one's offset; the spans point into `data`.
MultipleServiceError SplitMultipleServiceReply(std::span<const std::uint8_t> data,
                                               std::vector<std::span<const std::uint8_t>>& replies);
// The same walk over a request (behind its service and path), for a target.
inline MultipleServiceError SplitMultipleServiceRequest(std::span<const std::uint8_t> data,
                                                        std::vector<std::span<const std::uint8_t>>& requests) {
  return SplitMultipleServiceReply(data, requests);
}

}  // namespace nx::enip
