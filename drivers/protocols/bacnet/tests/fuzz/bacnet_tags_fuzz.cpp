// The tagged encoding over any octets: the element measure, the generic reader, and a decode of
// the kind the first octet names. A primitive that decodes must encode again, and that
// encoding must decode and encode to the same octets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/bacnet/tags.h"

using namespace nx::bacnet;

namespace {

void RoundTrip(const Value& value) {
  Bytes once;
  if (EncodeValue(once, value) != Status::Ok) std::abort();
  nx::bytes::ByteReader in(once);
  Value again;
  if (DecodeValue(in, value.kind, kApplicationTag, again) != Status::Ok || !in.empty()) std::abort();
  Bytes twice;
  if (EncodeValue(twice, again) != Status::Ok || twice != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const nx::bytes::ByteReader rest(data + 1, size - 1);
  const std::optional<std::size_t> length = ElementLength(rest);
  if (length && *length > rest.remaining()) std::abort();
  (void)TagHeaderLength(rest);

  Value sequence;
  (void)DecodeValueSequence(rest, sequence);

  nx::bytes::ByteReader any = rest;
  Value value;
  if (DecodeAnyValue(any, value) == Status::Ok) RoundTrip(value);

  const auto kind = static_cast<Kind>(data[0] % 13);
  const int contextTag = (data[0] >> 4) == 0xF ? kApplicationTag : data[0] >> 4;
  nx::bytes::ByteReader typed = rest;
  Value of;
  if (DecodeValue(typed, kind, contextTag, of) == Status::Ok) {
    if (of.kind != kind) std::abort();
    RoundTrip(of);
  }
  return 0;
}
