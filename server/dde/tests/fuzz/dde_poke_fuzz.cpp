// Poked blocks in each of the DDE server's formats: CF_TEXT, XlTable and the records of every
// "PackedDDE v1.0" client message; decoded values are written back out in all three.
#include <cstddef>
#include <cstdint>
#include <span>

#include "server/dde/packed_message.h"
#include "server/dde/text_format.h"
#include "server/dde/xl_table_format.h"

namespace {

void WriteBack(const CValue& value) {
  nx::dde::WriteTextData(value, true);
  nx::dde::WriteXlTableData(value, true);
  nx::dde::PackedMessageWriter writer(nx::dde::PackedType::kValues);
  writer.Value(1, value);
  writer.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> block(data, size);
  CValue value;
  if (nx::dde::ReadTextData(block, value)) WriteBack(value);
  if (nx::dde::ReadXlTableData(block, value)) WriteBack(value);
  nx::dde::ReadAddRecords(block);
  nx::dde::ReadHandleRecords(block);
  nx::dde::ReadSetActiveRecords(block);
  for (const nx::dde::PackedWriteRecord& record : nx::dde::ReadWriteRecords(block)) {
    if (record.decoded) WriteBack(record.value);
  }
  return 0;
}
