// The PCCC library's hot paths: data-table addresses checked per second (a mix of files,
// models and data types), a tag's write built and its read's reply checked and decoded.
#include <benchmark/benchmark.h>

#include <iterator>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/protocols/pccc/model_limits.h"
#include "drivers/protocols/pccc/tag_messages.h"

namespace {

using namespace nx::pccc;

// The text points at a string literal, which lives as long as the program. The model goes along
// with it because the check takes both.
struct Address {
  const char16_t* text;
  int model;
};

const Address kAddresses[] = {
    {u"N7:0", kModelSlc504},          {u"N7:12/5", kModelSlc504}, {u"B3/35", kModelSlc504},
    {u"T4:1.ACC", kModelPlc5},        {u"C5:0.DN", kModelSlc505}, {u"F8:10", kModelSlc504},
    {u"ST9:0", kModelSlc504},         {u"A9:3", kModelPlc5},      {u"N7:10 [4][8]", kModelSlc504},
    {u"HSC:0.ACC", kModelMicroLogix}, {u"O:077/17", kModelPlc5},  {u"PD10:0.SP", kModelPlc5},
};

void BM_CheckAddresses(benchmark::State& state) {
  for (auto _ : state) {
    for (const Address& a : kAddresses) {
      // The check takes the type and the write flag by reference and can change them, so both are
      // set anew for each address. Otherwise one address would be checked with the type left by
      // the one before.
      int type = DATATYPE_DEFAULT;
      int writable = -1;
      PcccAddress out;
      benchmark::DoNotOptimize(ValidatePcccAddress(a.text, {a.model, RequestSize::Small, {}}, type, writable, out));
    }
  }
  // One iteration checks the whole table, so 1,000 iterations over its 12 entries count as 12,000
  // addresses.
  state.counters["addresses/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * std::size(kAddresses)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckAddresses)->UseRealTime();

// Prepares the address for the two message benchmarks outside their timed loops. The resolved type
// comes back through `type`, which must hold the requested type on entry. The verdict is not
// returned, so the text has to be valid for the model.
PcccAddress Checked(const char16_t* text, int model, int& type) {
  int writable = -1;
  PcccAddress a;
  ValidatePcccAddress(text, {model, RequestSize::Small, {}}, type, writable, a);
  return a;
}

void BM_BuildWrite(benchmark::State& state) {
  int type = DATATYPE_DEFAULT;
  const PcccAddress a = Checked(u"F8:10", kModelSlc504, type);
  PcccValue value;
  value.real = 1.5f;
  // Gives each message built in the loop its own transaction number.
  TnsCounter tns;
  for (auto _ : state) benchmark::DoNotOptimize(BuildAddressWrite({1, 0, tns.Next()}, a, type, value, {}));
  state.counters["messages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildWrite)->UseRealTime();

// A 32-word block read of an N file: the request built, the reply checked and every word decoded.
void BM_ReadBlockAndDecode(benchmark::State& state) {
  int type = DATATYPE_DEFAULT;
  const PcccAddress a = Checked(u"N7:0", kModelSlc504, type);
  // 64 bytes from offset 0, which is 32 words from N7:0 on.
  const ReadSpan span = BlockReadSpan(a, 0, 64);
  // Six header bytes. The 0x21 with the 0 after it matches the transaction number that the request
  // and the check below use; change them together.
  std::vector<std::uint8_t> reply{0, 1, 0x4F, 0, 0x21, 0};
  // Appends 64 data bytes and leaves the header as it is. Each word reads 0x1111, whichever byte
  // comes first.
  reply.resize(6 + 64, 0x11);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildAddressRead({1, 0, 0x21}, a, span, {}));
    const ReplyVerdict verdict = CheckReply(reply, 0x21, 64);
    // Steps one word at a time: 32 decodes, the last at offset 62.
    for (std::size_t at = 0; at < 64; at += 2) {
      benchmark::DoNotOptimize(DecodeTagValue(a, type, verdict.data.subspan(at), {}));
    }
  }
  // One message stands for a request, a check and 32 decodes, so 1,000 messages/s are 32,000
  // words/s.
  state.counters["messages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadBlockAndDecode)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
