// The receiver of the Toyopuc serial responses on untrusted characters, one at a time: the first
// byte chooses the station (0-31), the second the data characters the request asks for. A whole
// response carries exactly those data characters, or an error code and none; nothing is taken
// after the receiver has answered.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/toyopuc/ascii_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  using nx::toyopuc::ascii::ResponseReader;
  ResponseReader reader;
  const std::size_t expected = data[1] % 64;
  reader.Expect(data[0] % 32, expected);
  ResponseReader::Status status = ResponseReader::Status::More;
  for (std::size_t i = 2; i < size && status == ResponseReader::Status::More; ++i) {
    status = reader.Take(static_cast<char>(data[i]));
  }
  if (status == ResponseReader::Status::Whole) {
    if (reader.ErrorCode() ? !reader.Data().empty() : reader.Data().size() != expected) __builtin_trap();
    // Words are converted only from data of whole words.
    if (const auto words = nx::toyopuc::ascii::WordsOf(reader.Data(), 0);
        words && words->size() * 4 != reader.Data().size()) {
      __builtin_trap();
    }
  }
  if (status != ResponseReader::Status::More && reader.Take(':') != status) __builtin_trap();
  return 0;
}
