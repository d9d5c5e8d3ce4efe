// The layout file's reader on any bytes; what it reads is written and read again the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/opctarvel/core/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::opctarvel;
  Layout layout;
  std::string problem;
  if (!ReadLayout(std::string_view(reinterpret_cast<const char*>(data), size), layout, problem)) return 0;
  const std::string written = WriteLayout(layout);
  Layout again;
  if (!ReadLayout(written, again, problem) || WriteLayout(again) != written) std::abort();
  return 0;
}
