// The editor's clipboard records: whatever it holds is read or refused whole, and what was
// read is copied through memory without failing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files/memory_file.h"
#include "tools/txnedit/model/memory_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> input(data, data + size);
  CMemFile file;
  file.Attach(input.data(), static_cast<UINT>(input.size()));
  nx::txn::ClipboardContent content;
  if (!nx::txn::ReadClipboard(&file, content)) {
    if (content.object || !content.steps.empty()) __builtin_trap();
    return 0;
  }
  if (content.object && !nx::txn::CopyThroughMemory(*content.object)) __builtin_trap();
  for (const auto& step : content.steps)
    if (!std::unique_ptr<nx::txn::CTxnCommand>(nx::txn::CTxnCommand::Clone(step.get()))) __builtin_trap();
  return 0;
}
