// The reader of the technical support file's RTF: any bytes; the text is never longer than
// the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/rtf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (nx::text::RtfToText(bytes).size() > size) std::abort();
  return 0;
}
