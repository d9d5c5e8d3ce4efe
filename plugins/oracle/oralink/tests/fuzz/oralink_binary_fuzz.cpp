// The connector's binary stream (the project's section, and the clipboard's records): any
// bytes load or leave the table empty, and a table that loaded saves to bytes that load to
// the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/files/memory_file.h"
#include "plugins/oracle/oralink/model.h"
#include "plugins/oracle/oralink/tests/fuzz/fuzz_services.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nx::oralink;
  fuzz::PlainServices services;
  std::vector<BYTE> input(data, data + size);
  CMemFile file(input.data(), static_cast<UINT>(input.size()));
  COracleConnectionTable table;
  if (!table.Load(&file)) {
    Check(table.GetCount() == 0);
    return 0;
  }
  CMemFile first;
  Check(table.Save(&first) == 1);
  std::vector<BYTE> once = first.Detach();
  CMemFile again(once.data(), static_cast<UINT>(once.size()));
  COracleConnectionTable reloaded;
  Check(reloaded.Load(&again) == 1);
  Check(reloaded.GetCount() == table.GetCount());
  CMemFile second;
  Check(reloaded.Save(&second) == 1);
  Check(second.Detach() == once);
  return 0;
}
