// The unsolicited server's octal word addresses. The first byte chooses the data type; the
// rest is the address text. A valid address stays inside the table and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/pcccserve/plc2_address.h"
#include "drivers/protocols/pccc/plc2_commands.h"

using namespace nx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  int dataType = static_cast<int>(data[0] % 34) - 1;
  int access = -1;
  const std::u16string text(data + 1, data + size);
  pcccserve::Plc2Address a;
  if (pcccserve::CheckPlc2Address(text, dataType, access, a) != pccc::AddressCode::Valid) return 0;
  if (a.word + a.words > static_cast<int>(pccc::plc2::kTableWords) || a.words < 1 || access != 1) std::abort();
  int again = dataType;
  int accessAgain = -1;
  pcccserve::Plc2Address b;
  if (pcccserve::CheckPlc2Address(pcccserve::FormatPlc2Address(a), again, accessAgain, b) != pccc::AddressCode::Valid ||
      b.word != a.word || b.words != a.words || b.bit != a.bit || again != dataType) {
    std::abort();
  }
  return 0;
}
