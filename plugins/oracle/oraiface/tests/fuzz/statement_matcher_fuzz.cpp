// The statement matcher: any text with any binds either is refused with an Oracle code or
// becomes a PostgreSQL statement with one ODBC parameter per marker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins/oracle/oraiface/db_connection.h"
#include "plugins/oracle/oraiface/occi.h"
#include "plugins/oracle/oraiface/statement_matcher.h"

namespace {

using nx::oraiface::BindValue;

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Input {
  const uint8_t* data;
  size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string Text() {
    const size_t n = std::min<size_t>(Byte(), size);
    std::string text(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return text;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  static const std::string kTexts[] = {kCreateSequence,  kNextGroupNumber, kInsertReading,
                                       kDeviceDataBlock, kDefineItemBlock, kDeleteItemBlock};
  const uint8_t choice = in.Byte();
  const std::string sql = choice < 6 * 40 ? kTexts[choice % 6] : in.Text();
  std::vector<BindValue> binds(in.Byte() % 12);
  for (auto& bind : binds) {
    bind.kind = static_cast<BindValue::Kind>(in.Byte() % 8);
    bind.text = in.Text();
    bind.integer = static_cast<int64_t>(in.Byte()) << (in.Byte() % 56);
    bind.date = {in.Byte() * 40, in.Byte(), in.Byte(), in.Byte(), in.Byte(), in.Byte()};
    for (uint8_t n = in.Byte() % 4; n > 0; --n) {
      bind.texts.push_back(in.Text());
      bind.integers.push_back(-static_cast<int64_t>(in.Byte()));
      bind.dates.push_back(bind.date);
    }
  }
  try {
    const auto translation = nx::oraiface::TranslateStatement(sql, binds);
    Check(nx::oraiface::MatchStatement(sql).has_value());
    size_t markers = 0;
    for (char16_t c : translation.sql) markers += c == u'?' ? 1 : 0;
    Check(markers == translation.parameters.size());
  } catch (const oracle::occi::SQLException& e) {
    Check(e.getErrorCode() == nx::oraiface::kUnknownStatement || e.getErrorCode() == nx::oraiface::kOtherFailure);
  }
  return 0;
}
