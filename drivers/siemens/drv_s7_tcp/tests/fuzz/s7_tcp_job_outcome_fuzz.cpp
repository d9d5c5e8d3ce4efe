// A controller's or gateway's reply to a job of scan records, taken apart into each record's
// outcome and decoded into the record: the first byte picks direct or NetLink, read or write and
// the byte order, the second the job's reference, the third the number of records; then one byte
// a record picks its address from a table of every kind the driver reads; the rest is the reply.
// Each job gets an outcome per record, a good read exactly the bytes its item asked for, a good
// write none, and decoding never reads past them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/transport/sync_link.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/s7/value_coding.h"
#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/s7_job.h"
#include "drivers/siemens/drv_s7_tcp/tag_fields.h"
#include "drivers/siemens/s7_common/tag_values.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

using namespace nx::s7tcp;
using nx::s7common::EntryOf;
using nx::s7common::StoreRead;

namespace {

struct Kind {
  int model;
  const char16_t* address;
};

constexpr Kind kKinds[] = {
    {kS7300, u"DB1,DBW0"},
    {kS7300, u"DB1,DBX3.12"},
    {kS7300, u"DB1,DBB2"},
    {kS7300, u"MD4"},
    {kS7300, u"M0.3"},
    {kS7300, u"IW2"},
    {kS7300, u"QB1"},
    {kS7300, u"DB2,REAL0"},
    {kS7300, u"DB1,STRING0.10"},
    {kS7300, u"DB1,DT0"},
    {kS7300, u"DB1,KT0"},
    {kS7300, u"DB1,KC0"},
    {kS7300, u"MW10 BCD"},
    {kS7300, u"T5"},
    {kS7300, u"C3"},
    {kS7300, u"MB0.8"},
    {kS7300, u"DB1,REAL0[2][3]"},
    {kS7300, u"DB1,DBD8"},
    {kS7400, u"DB3,DBW4.2"},
    {kS7200, u"VW10"},
    {kS7200, u"T5"},
    {kS7200, u"C2"},
    {kS7200, u"V0.3"},
    {kS7300, u"DB1,DBB0.20"},
};
constexpr std::size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

const std::vector<S7Address>& Addresses() {
  static const std::vector<S7Address> addresses = [] {
    std::vector<S7Address> parsed(kKindCount);
    for (std::size_t i = 0; i < kKindCount; ++i) {
      if (ParseS7Address(kKinds[i].address, kKinds[i].model, 32, DATATYPE_DEFAULT, kAccessDriverChooses, parsed[i]) !=
          kAddressValid) {
        __builtin_trap();
      }
    }
    return parsed;
  }();
  return addresses;
}

// The record of a tag at `address`, with a value to write when `write` is set.
std::unique_ptr<CScanTag> RecordOf(const S7Address& address, bool write, std::uint8_t seed) {
  auto record = std::make_unique<CScanTag>();
  record->dataType = address.type;
  record->dataSize = static_cast<int>(address.dataSize);
  PlaceTag(*record, address, 1);
  CVariantValue& value = write ? record->writeValue : record->value;
  if (address.IsArray()) {
    value.SetByte(seed);
    value.CreateArray(static_cast<WORD>(address.rows), static_cast<WORD>(address.columns));
    value.ChangeArrayType(DataTypeToVarType(nx::kit::ElementType(*record)));
  } else if (address.type == DATATYPE_STRING) {
    value.SetStringA(std::string(seed % 12, 'x').c_str());
  } else if (write) {
    value.SetByte(seed);
  }
  record->flags.writeRequest = write;
  return record;
}

void Check(const EntryOutcome& outcome, const JobEntry& entry, CScanTag& record, bool write, bool littleEndian) {
  if (outcome.failure != JobFailure::None) {
    if (!outcome.bytes.empty()) __builtin_trap();
    return;
  }
  if (write) {
    if (!outcome.bytes.empty()) __builtin_trap();
    return;
  }
  if (outcome.bytes.size() != nx::protocols::s7::ReplyBytes(entry.type, entry.coding, entry.dataSize)) __builtin_trap();
  // Decoded from a copy of exactly its bytes, so a read past them is caught.
  const std::vector<std::uint8_t> bytes(outcome.bytes);
  StoreRead(record, bytes, littleEndian);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool netLink = (data[0] & 0x80) != 0;
  const bool write = (data[0] & 0x40) != 0;
  const bool littleEndian = (data[0] & 0x20) != 0;
  const std::uint8_t reference = data[1];
  const std::size_t count = netLink ? 1 : 1 + data[2] % kPduBudget.maxItems;
  if (size < 3 + count) return 0;

  std::vector<std::unique_ptr<CScanTag>> records;
  std::vector<JobEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t pick = data[3 + i];
    records.push_back(RecordOf(Addresses()[pick % kKindCount], write, pick));
    std::optional<JobEntry> entry = EntryOf(*records.back(), littleEndian);
    if (!entry) return 0;
    entries.push_back(std::move(*entry));
  }
  const std::vector<std::uint8_t> reply(data + 3 + count, data + size);
  const nx::kit::SyncOutcome replied = nx::kit::SyncOutcome::Replied(reply);

  if (netLink) {
    Check(NetLinkOutcome(replied, reference, entries[0], write), entries[0], *records[0], write, littleEndian);
    return 0;
  }
  const std::vector<EntryOutcome> outcomes = JobOutcomes(replied, reference, entries, write);
  if (outcomes.size() != entries.size()) __builtin_trap();
  for (std::size_t i = 0; i < outcomes.size(); ++i) Check(outcomes[i], entries[i], *records[i], write, littleEndian);
  return 0;
}
