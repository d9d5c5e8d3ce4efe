// Value images of a DA 1.0 stream from untrusted bytes: the first byte chooses what a string's
// length counts, the rest is read value after value until one fails. Every value read writes
// an image of the size it announces, and that image reads back to a value with the same image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/opc/da10_stream.h"

namespace {

using nx::opc::StringLength;
using nx::opc::ValueRead;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<std::uint8_t> Image(const VARIANT& value, StringLength length) {
  std::vector<std::uint8_t> bytes;
  nx::bytes::ByteWriter out(bytes);
  nx::opc::WriteValue(out, value, length);
  Check(bytes.size() == nx::opc::ValueImageSize(value));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const StringLength length = (data[0] & 1) != 0 ? StringLength::Characters : StringLength::Bytes;
  nx::bytes::ByteReader in(data + 1, size - 1);
  for (int values = 0; values < 64 && in.remaining() > 0; ++values) {
    VARIANT value;
    const ValueRead read = nx::opc::ReadValue(in, value, length);
    if (read != ValueRead::Ok) {
      VariantClear(&value);
      break;
    }
    const std::vector<std::uint8_t> image = Image(value, length);
    nx::bytes::ByteReader again(image);
    VARIANT copy;
    // (An empty string's terminator is left unread: values are found by their offsets.)
    Check(nx::opc::ReadValue(again, copy, length) == ValueRead::Ok);
    Check(Image(copy, length) == image);
    VariantClear(&copy);
    VariantClear(&value);
  }
  return 0;
}
