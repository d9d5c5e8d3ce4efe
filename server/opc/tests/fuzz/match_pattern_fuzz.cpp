// Browse filters come from OPC clients: any pattern against any name must end, without reading
// outside either text. The input is the name, a zero byte and the pattern, each as UTF-16 code
// units (an odd last byte is dropped).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "server/opc/match_pattern.h"

namespace {

std::u16string Units(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t nameSize = split != nullptr ? static_cast<std::size_t>(split - data) : size;
  const std::u16string name = Units(data, nameSize);
  const std::u16string pattern = split != nullptr ? Units(split + 1, size - nameSize - 1) : u"*";
  nx::opc::MatchPattern(name, pattern);
  nx::opc::MatchPattern(pattern, name);
  return 0;
}
