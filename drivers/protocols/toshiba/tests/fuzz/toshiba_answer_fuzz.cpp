// The reader and judge of Toshiba answers on untrusted characters, one at a time: the first byte
// chooses the dialect and the station, the second the data characters a read asks for (a write
// with its top bit). A whole answer carries only hexadecimal data, never more than the reader
// keeps, and its judgement of a read's data matches the length asked for.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/toshiba/answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nx::toshiba::AnswerReader;
  if (size < 2) return 0;
  const nx::toshiba::Dialect* kDialects[] = {&nx::toshiba::kTSeries, &nx::toshiba::kEx100, &nx::toshiba::kEx200,
                                             &nx::toshiba::kEx500};
  const nx::toshiba::Dialect& dialect = *kDialects[data[0] % 4];
  AnswerReader reader;
  reader.Expect(dialect, (data[0] >> 2) % 10);
  AnswerReader::Status status = AnswerReader::Status::More;
  for (std::size_t i = 2; i < size && status == AnswerReader::Status::More; ++i) {
    status = reader.Take(static_cast<char>(data[i]));
  }
  if (status != AnswerReader::Status::More && reader.Take('(') != status) __builtin_trap();
  if (status != AnswerReader::Status::Whole) return 0;
  if (reader.Data().size() > nx::toshiba::kMaxAnswerData || reader.Command().size() != 2) __builtin_trap();
  const nx::toshiba::Expectation expected{.write = (data[1] & 0x80) != 0,
                                          .dataLength = std::size_t{data[1] & 0x7Fu} * 4,
                                          .errorCodeDigits = dialect.errorCodeDigits};
  const nx::toshiba::Judgement judged = nx::toshiba::Judge(reader.Command(), reader.Data(), expected);
  if (judged.outcome == nx::toshiba::Outcome::ReadData) {
    if (expected.write || reader.Data().size() != expected.dataLength) __builtin_trap();
    if (!nx::toshiba::WordsOf(reader.Data(), expected.dataLength / 4)) __builtin_trap();
  }
  return 0;
}
