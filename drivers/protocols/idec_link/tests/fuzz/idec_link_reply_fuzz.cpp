// The reply readers of the Idec links on untrusted characters: the first byte chooses the link
// and what is awaited (a read or a write, a station, the header of a one-to-many word read), the
// second the byte count of a read. A reply is whole within the longest the readers keep, and
// data is only ever the count asked for.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/idec_link/echo_link.h"
#include "drivers/protocols/idec_link/enq_link.h"

namespace {

// Fed until whole; `taken` says how many bytes the reader kept (noise before an ENQ reply is
// passed over), which never passes what it may keep.
template <typename Reader, typename Taken>
bool Feed(Reader& reader, const std::uint8_t* data, std::size_t size, std::size_t limit, const Taken& taken) {
  for (std::size_t i = 0; i < size; ++i) {
    const bool whole = reader.Take(data[i]) == Reader::Step::Whole;
    if (taken(i) > limit) __builtin_trap();
    if (whole) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t how = data[0];
  const std::size_t bytes = data[1];
  data += 2;
  size -= 2;
  if ((how & 1) == 0) {
    nx::idec::EnqReplyReader reader;
    if ((how & 2) != 0) {
      reader.ListenForWrite(1);
    } else {
      reader.ListenForRead(1, bytes, nx::idec::EnqReplyLength(bytes, (how & 4) != 0));
    }
    if (!Feed(reader, data, size, nx::idec::EnqReplyReader::kLongest,
              [&](std::size_t) { return reader.Received().size(); })) {
      return 0;
    }
    const auto outcome = reader.Judge();
    if (outcome == nx::idec::EnqReplyReader::Outcome::Data && reader.Data().size() != bytes) __builtin_trap();
    if (outcome != nx::idec::EnqReplyReader::Outcome::Data && !reader.Data().empty()) __builtin_trap();
    return 0;
  }
  nx::idec::LinkReplyReader reader;
  switch ((how >> 1) & 3) {
    case 0:
      reader.ListenForSelection();
      break;
    case 1:
      reader.ListenForWrite((how & 8) != 0);
      break;
    default:
      reader.ListenForRead(bytes, (how & 8) != 0, (how & 16) != 0);
      break;
  }
  // A one-to-many word read's acknowledgement, then its reply: each within the longest.
  if (!Feed(reader, data, size, 2 * nx::idec::LinkReplyReader::kLongest, [](std::size_t i) { return i + 1; })) {
    return 0;
  }
  const auto outcome = reader.Judge();
  if (outcome == nx::idec::LinkReplyReader::Outcome::Data && reader.Data().size() != bytes) __builtin_trap();
  return 0;
}
