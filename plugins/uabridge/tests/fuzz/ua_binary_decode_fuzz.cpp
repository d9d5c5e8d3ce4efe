// The binary decoder of every structure and built-in type: the input's first byte chooses
// the type, the rest is decoded under small limits; what decodes is encoded, decoded again
// and must encode to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/uabridge/encoding/ua_structures.h"
#include "plugins/uabridge/encoding/ua_subscription_structures.h"
#include "plugins/uabridge/transport/ua_tcp.h"

namespace {

using namespace nx::ua;

// Read and Write are overloaded by type, so a type joins the table once it has both. Input that
// does not decode is an ordinary result and returns quietly; std::abort is kept for a broken round
// trip, which the fuzzer reports as a crash.
template <typename T>
void RoundTrip(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  Decoder first(bytes, limits);
  T value{};
  if (!Read(first, value)) return;
  std::vector<std::uint8_t> encoded;
  Encoder e(encoded);
  Write(e, value);
  // The length limits stay as they were, since the value has the same lengths again. The zero
  // maxAlloc must not refuse anything the first decode took, or the check below aborts.
  DecodeLimits again = limits;
  again.maxAlloc = 0;
  Decoder second(encoded, again);
  T copy{};
  // Bytes left over would mean that Write and Read disagree on a length. The first decoder's
  // remainder is not checked, so input may carry trailing bytes.
  if (!Read(second, copy) || second.Remaining() != 0) std::abort();
  std::vector<std::uint8_t> reencoded;
  Encoder e2(reencoded);
  Write(e2, copy);
  // Comparing encodings instead of values needs no equality operator on the types, and a NaN,
  // unequal to itself as a value, still passes.
  if (reencoded != encoded) std::abort();
}

using Decode = void (*)(std::span<const std::uint8_t>, const DecodeLimits&);
// An entry's position is its selector: with these 54 entries a first byte of 57 gives 57 % 54 = 3,
// NodeId. Adding or moving entries changes the type that a saved input reaches.
const Decode kTypes[] = {
    RoundTrip<Variant>,
    RoundTrip<DataValue>,
    RoundTrip<DiagnosticInfo>,
    RoundTrip<NodeId>,
    RoundTrip<ExpandedNodeId>,
    RoundTrip<ExtensionObject>,
    RoundTrip<LocalizedText>,
    RoundTrip<QualifiedName>,
    RoundTrip<RequestHeader>,
    RoundTrip<ResponseHeader>,
    RoundTrip<OpenSecureChannelRequest>,
    RoundTrip<OpenSecureChannelResponse>,
    RoundTrip<CloseSecureChannelRequest>,
    RoundTrip<GetEndpointsRequest>,
    RoundTrip<GetEndpointsResponse>,
    RoundTrip<FindServersRequest>,
    RoundTrip<FindServersResponse>,
    RoundTrip<CreateSessionRequest>,
    RoundTrip<CreateSessionResponse>,
    RoundTrip<ActivateSessionRequest>,
    RoundTrip<ActivateSessionResponse>,
    RoundTrip<AnonymousIdentityToken>,
    RoundTrip<CloseSessionRequest>,
    RoundTrip<CloseSessionResponse>,
    RoundTrip<ReadRequest>,
    RoundTrip<ReadResponse>,
    RoundTrip<ServerStatusDataType>,
    RoundTrip<ServiceFault>,
    RoundTrip<tcp::Hello>,
    RoundTrip<tcp::Acknowledge>,
    RoundTrip<tcp::ErrorMessage>,
    RoundTrip<tcp::AsymmetricSecurityHeader>,
    RoundTrip<BrowseRequest>,
    RoundTrip<BrowseResponse>,
    RoundTrip<BrowseNextRequest>,
    RoundTrip<BrowseNextResponse>,
    RoundTrip<TranslateBrowsePathsRequest>,
    RoundTrip<TranslateBrowsePathsResponse>,
    RoundTrip<WriteRequest>,
    RoundTrip<WriteResponse>,
    RoundTrip<CreateSubscriptionRequest>,
    RoundTrip<ModifySubscriptionRequest>,
    RoundTrip<SetPublishingModeRequest>,
    RoundTrip<DeleteSubscriptionsRequest>,
    RoundTrip<TransferSubscriptionsRequest>,
    RoundTrip<CreateMonitoredItemsRequest>,
    RoundTrip<ModifyMonitoredItemsRequest>,
    RoundTrip<SetMonitoringModeRequest>,
    RoundTrip<DeleteMonitoredItemsRequest>,
    RoundTrip<PublishRequest>,
    RoundTrip<PublishResponse>,
    RoundTrip<RepublishRequest>,
    RoundTrip<DataChangeFilter>,
    RoundTrip<DataChangeNotification>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  DecodeLimits limits;
  limits.maxAlloc = 1 << 20;
  limits.maxArrayLength = 4096;
  limits.maxStringLength = 4096;
  limits.maxByteStringLength = 8192;
  // A one-byte input is valid here: it picks a type and hands the decoder an empty span.
  kTypes[data[0] % std::size(kTypes)]({data + 1, size - 1}, limits);
  return 0;
}
