/*
 * Sorts one embedded reply by checks in a fixed order: it must decode, carry the request's
 * service, and have status 0 or, for a read, the partial status. Once `pieces` exists, each
 * further read reply is added to it and the finished value is taken from there. The result only
 * views its bytes, so the buffers behind it must stay alive while it is used.
 */
#include "drivers/ab_pccc/cipnet/channel/tag_reply.h"

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/tag_services.h"

namespace nx::cipnet {
namespace {

using Kind = TagReply::Kind;

TagReply Value(const TagReplyRequest& request, std::uint16_t type, std::span<const std::uint8_t> values) {
  TagReply out;
  out.cipType = static_cast<std::uint8_t>(type & 0xFF);
  out.values = values;
  const std::size_t width = enip::CipTypeWidth(out.cipType);
  // A type without a known width (0) cannot be checked and passes. For a 4-byte type, 2 bytes are
  // WrongSize for a single value but pass for an array.
  out.kind = !request.many && width != 0 && values.size() != width ? Kind::WrongSize : Kind::Value;
  return out;
}

}  // namespace

TagReply ReadTagReply(std::span<const std::uint8_t> reply, const TagReplyRequest& request,
                      std::optional<enip::FragmentedRead>& pieces) {
  TagReply out;
  enip::CipReply head;
  if (!enip::DecodeCipReply(reply, head)) return out;
  if (head.service != (request.service | enip::kReplyBit)) {
    out.kind = Kind::WrongService;
    return out;
  }
  const bool partial = !request.write && head.generalStatus == enip::kStatusPartialTransfer;
  if (head.generalStatus != 0 && !partial) {
    out.kind = Kind::CipError;
    out.generalStatus = head.generalStatus;
    out.extendedStatus = head.extendedStatus;
    return out;
  }
  if (request.write) {
    out.kind = Kind::Written;
    return out;
  }
  enip::ReadReplyData data;
  if (!enip::DecodeReadReplyData(head.data, data)) return out;
  // The last fragment has status 0, just like a whole value; only `pieces` tells them apart, so it
  // must be empty when a new read starts.
  if (!partial && !pieces) return Value(request, data.type, data.values);
  if (!pieces) {
    // The most the value can be: the elements asked for, in the width of the type told.
    const std::size_t width = enip::CipTypeWidth(static_cast<std::uint8_t>(data.type & 0xFF));
    // Without a width there is no upper bound for the collected bytes, so the reply stays
    // Unreadable.
    if (width == 0) return out;
    pieces.emplace(request.elements * width);
  }
  switch (pieces->Add(head)) {
    case enip::FragmentedRead::Step::More:
      out.kind = Kind::MoreFragments;
      return out;
    case enip::FragmentedRead::Step::Bad:
      return out;
    case enip::FragmentedRead::Step::Done:
      break;
  }
  return Value(request, pieces->Type(), pieces->Bytes());
}

}  // namespace nx::cipnet
