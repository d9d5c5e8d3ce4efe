// What a controller sends an SNP or SNPX master: any bytes as an attach response, a reply
// mailbox, a text buffer and an X reply, with their check codes made right when the first byte
// is odd so that the parse goes past them. A parse never reads past its frame, and a text buffer
// or X reply it accepts carries the data its length leaves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/protocols/ge/snp_frames.h"
#include "drivers/protocols/ge/snpx_frames.h"

namespace ge = nx::protocols::ge;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool seal = (data[0] & 1) != 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (bytes.size() >= ge::kSnpAttachBytes) {
    ge::SnpAttachFrame attach;
    std::copy_n(bytes.begin(), attach.size(), attach.begin());
    if (seal) {
      const std::uint8_t check = ge::SnpBlockCheck(std::span(attach).first(22));
      attach[22] = static_cast<std::uint8_t>("0123456789ABCDEF"[check >> 4]);
      attach[23] = static_cast<std::uint8_t>("0123456789ABCDEF"[check & 0x0F]);
    }
    const ge::SnpAttachReply reply = ge::ParseSnpAttachReply(attach);
    if (reply.turnaroundMs < 0 || reply.turnaroundMs > 15 * 256 + 15) std::abort();
  }
  if (bytes.size() >= ge::kSnpMailboxBytes) {
    ge::SnpMailbox mailbox;
    std::copy_n(bytes.begin(), mailbox.size(), mailbox.begin());
    if (seal) mailbox[39] = ge::SnpBlockCheck(std::span(mailbox).first(39));
    const ge::SnpMailboxReply reply = ge::ParseSnpMailboxReply(mailbox, 1024);
    const bool announces = reply.kind == ge::SnpReplyKind::DataInText || reply.kind == ge::SnpReplyKind::Error;
    if (announces && reply.textBytes != 0 && (reply.textBytes < ge::kSnpTextOverhead || reply.textBytes > 1024))
      std::abort();
  }
  if (seal && !bytes.empty()) bytes.back() = ge::SnpBlockCheck(std::span(bytes).first(bytes.size() - 1));
  if (const auto text = ge::ParseSnpTextBuffer(bytes)) {
    if (text->size() + ge::kSnpTextOverhead != bytes.size()) std::abort();
  }
  const auto length = ge::SnpxReplyLength(bytes, 512);
  if (length && *length > 512) std::abort();
  const ge::SnpxReply reply = ge::ParseSnpxReply(bytes);
  if (reply.kind != ge::SnpxReplyKind::BadFrame && reply.data.size() + ge::kSnpxReplyOverhead != bytes.size())
    std::abort();
  return 0;
}
