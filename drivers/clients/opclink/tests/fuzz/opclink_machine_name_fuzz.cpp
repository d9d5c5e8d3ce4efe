// The remote machine names a user types: any UTF-16 text. An address read is stored in a form
// that reads back as the same address; any other text is kept as typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/clients/opclink/machine_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  using Kind = nx::opclink::MachineName::Kind;
  const nx::opclink::MachineName read = nx::opclink::ReadMachineName(text);
  if (read.kind == Kind::kAddress) {
    const nx::opclink::MachineName again = nx::opclink::ReadMachineName(read.text);
    if (again.kind != Kind::kAddress || again.text != read.text || read.text.size() > 15) std::abort();
  } else if (read.text != text) {
    std::abort();
  }
  return 0;
}
