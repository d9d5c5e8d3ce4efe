// Base definitions, image, module status and serial port replies as a base sends them, for every
// model and format: a configuration is built or refused, its image size counts what it
// described, the image and status of the same data are taken without harm, and a port's DATAIN
// never holds more than its tag's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/adkoyo/drv_ad_ebc/io_config.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int model = data[0] % 3;
  const int format = (data[0] >> 2) & 1;
  const std::span<const std::uint8_t> stream(data + 1, size - 1);
  nx::ebc::SerialPortImage port;
  const std::size_t limit = 1 + data[0] % nx::ebc::kDataInBytes;
  for (const std::uint8_t code : {0x82, 0x83, 0x86, 0x87}) {
    nx::ebc::StoreSerialReply(port, code, stream, limit);
    nx::ebc::StoreSerialReply(port, code, stream, limit);
    if (port.dataIn.size() > limit) std::abort();
    nx::ebc::SerialNumber(port, stream.empty() ? 0 : stream[0] % 16, 0x0C, 4);
  }
  nx::ebc::EbcIoConfig config;
  std::optional<int> actual;
  if (config.Build(model, format, stream, {}, &actual) != nx::koyo::EbcResult::Success) {
    if (config.Known()) std::abort();
    return 0;
  }
  if (config.ImageSize() < 1) std::abort();
  config.StoreImage(0, stream, {});
  config.EvaluateStatus(stream, [](std::uint32_t code) { return code % 2 == 0; }, 0, -1, {});
  return 0;
}
