// Capture files are opened from wherever the user points: any bytes must be read or refused
// without allocating more than the file holds and without reading outside it. Every record
// read is written again and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "server/opc/diagnostics/opcdiag_format.h"

namespace {

constexpr std::uint32_t kTableSize = 30500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::bytes::ByteReader reader(data, size);
  std::uint32_t count = 0;
  if (!nx::opc::ReadOpcDiagHeader(reader, count)) return 0;
  for (std::uint32_t i = 0; i < count && i < kTableSize; ++i) {
    nx::opc::DiagnosticRecord record;
    if (nx::opc::ReadOpcDiagRecord(reader, record) != nx::opc::RecordRead::kOk) break;
    std::vector<std::uint8_t> written;
    nx::opc::WriteOpcDiagRecord(written, record);
    nx::bytes::ByteReader again(written.data(), written.size());
    nx::opc::DiagnosticRecord copy;
    if (nx::opc::ReadOpcDiagRecord(again, copy) != nx::opc::RecordRead::kOk || !(copy == record) || !again.empty())
      std::abort();
  }
  return 0;
}
