// What an SRTP controller sends: any bytes as a reply frame, cut by its measured length, and
// any data as a location or lookup reply for a count of names the first byte gives. A parse
// never reads past its frame; a reply it accepts has the data its length gives, a directory
// name within its limit and a lookup exactly one record per name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/ge/srtp_frames.h"
#include "drivers/protocols/ge/srtp_symbols.h"

namespace ge = nx::protocols::ge;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t names = data[0];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);

  const ge::SrtpFrameLength length = ge::MeasureSrtpReply(bytes);
  if (length.status == ge::SrtpLength::Whole && length.length <= bytes.size()) {
    const ge::SrtpReply reply = ge::ParseSrtpReply(bytes.first(length.length));
    if (reply.kind == ge::SrtpReplyKind::DataFollows &&
        reply.following.size() != length.length - ge::kSrtpHeaderBytes) {
      std::abort();
    }
    const auto replyData = ge::SrtpReplyData(reply, (names & 1) != 0);
    if (replyData.size() > ge::kSrtpMaxReplyData + ge::kSrtpShortStatusHeadBytes) std::abort();
    (void)reply.ErrorAction();
  }

  if (const auto directory = ge::ParseSrtpLocationReply(bytes)) {
    if (directory->empty() || directory->size() > ge::kSrtpMaxDirectoryName) std::abort();
  }
  if (const auto lookup = ge::ParseSrtpLookupReply(bytes, names)) {
    if (lookup->records.size() != names) std::abort();
    for (const ge::SrtpSymbolRecord& record : lookup->records) {
      if (record.bitNumber > 7) std::abort();
    }
  }
  return 0;
}
