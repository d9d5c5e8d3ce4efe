// The value conversions on the scan path: a driver stores a decoded number into its scan
// tag's value (CVariantValue), the server copies that VARIANT into the tag's value
// (CValue), and clients read values as text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drivers/vallib_3/variant_value.h"
#include "server/model/tags/value.h"

namespace {

// A framework value of type `vt` holding a typical decoded number (or text).
CVariantValue DriverValue(VARTYPE vt) {
  CVariantValue value;
  value.vt = vt;
  if (vt == VT_BSTR) {
    value.SetString(u"Station 12 pump running");
  } else {
    value.SetDouble(1234.5);
  }
  return value;
}

const VARTYPE kScalarTypes[] = {VT_BOOL, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_R4, VT_R8, VT_DATE, VT_BSTR};

void ScalarTypeArgs(benchmark::internal::Benchmark* bench) {
  for (VARTYPE vt : kScalarTypes) bench->Arg(vt);
}

// Driver side: a decoded register stored into a scan tag value of each type.
void BM_VariantValueSetDWord(benchmark::State& state) {
  CVariantValue value;
  value.vt = static_cast<VARTYPE>(state.range(0));
  DWORD raw = 0;
  for (auto _ : state) {
    value.SetDWord(raw++);
    benchmark::DoNotOptimize(value.llVal);
  }
}
BENCHMARK(BM_VariantValueSetDWord)->Apply(ScalarTypeArgs);

void BM_VariantValueSetFloat(benchmark::State& state) {
  CVariantValue value;
  value.vt = static_cast<VARTYPE>(state.range(0));
  float raw = 0.5f;
  for (auto _ : state) {
    value.SetFloat(raw);
    raw += 1.0f;
    benchmark::DoNotOptimize(value.llVal);
  }
}
BENCHMARK(BM_VariantValueSetFloat)->Apply(ScalarTypeArgs);

// Driver side: a write value read back as the register it goes out as.
void BM_VariantValueGetDWord(benchmark::State& state) {
  const CVariantValue value = DriverValue(static_cast<VARTYPE>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(value.GetDWord());
}
BENCHMARK(BM_VariantValueGetDWord)->Apply(ScalarTypeArgs);

void BM_VariantValueGetDouble(benchmark::State& state) {
  const CVariantValue value = DriverValue(static_cast<VARTYPE>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(value.GetDouble());
}
BENCHMARK(BM_VariantValueGetDouble)->Apply(ScalarTypeArgs);

// Server side: the driver's VARIANT copied into the tag's value of the same type.
void BM_ValueAssignFromVariant(benchmark::State& state) {
  const CVariantValue source = DriverValue(static_cast<VARTYPE>(state.range(0)));
  CValue target;
  for (auto _ : state) {
    target = source;
    benchmark::DoNotOptimize(target.llVal);
  }
}
BENCHMARK(BM_ValueAssignFromVariant)->Apply(ScalarTypeArgs);

void BM_ValueAssignArray(benchmark::State& state) {
  std::vector<float> data(static_cast<std::size_t>(state.range(0)));
  CVariantValue source;
  source.vt = VT_R4;
  source.CreateArray(1, static_cast<WORD>(data.size()), data.data());
  CValue target;
  for (auto _ : state) {
    target = source;
    benchmark::DoNotOptimize(target.parray);
  }
}
BENCHMARK(BM_ValueAssignArray)->Arg(16)->Arg(1024);

// Value to text.
void BM_ValueToText(benchmark::State& state) {
  const CVariantValue source = DriverValue(static_cast<VARTYPE>(state.range(0)));
  const CValue value(source);
  CString text;
  for (auto _ : state) {
    CValue::ValueToText(value, text);
    benchmark::DoNotOptimize(text.GetLength());
  }
}
BENCHMARK(BM_ValueToText)->Arg(VT_I4)->Arg(VT_UI2)->Arg(VT_R4)->Arg(VT_R8)->Arg(VT_DATE)->Arg(VT_BSTR);

void BM_ValueToText2D(benchmark::State& state) {
  const auto rows = static_cast<WORD>(state.range(0));
  const auto columns = static_cast<WORD>(state.range(1));
  std::vector<std::int16_t> data(std::size_t{rows} * columns);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::int16_t>(i * 37 - 500);
  CValue value;
  value.vt = VT_I2;
  value.CreateArray2D(rows, columns, data.data());
  CString text;
  for (auto _ : state) {
    CValue::ValueToText(value, text);
    benchmark::DoNotOptimize(text.GetLength());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_ValueToText2D)->Args({2, 3})->Args({10, 10})->Args({100, 100});

}  // namespace
