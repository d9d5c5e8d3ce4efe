/*
 * Keeps each APDU limit in step with its code and answers what two sides have in common. The
 * setters return false on a bad value and leave the parameters as they were.
 */
#include "drivers/bacnet/drv_bacnet_ip/apdu_parameters.h"

#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"

namespace nx::bacnet {

bool ApduParameters::SetMaxApduLength(std::uint32_t bytes) {
  if (bytes < 50) return false;
  // Walks down to the largest standard length that fits: 1000 bytes give code 3, 480 bytes.
  std::uint32_t code = 5;
  while (code > 0 && ApduLengthFromCode(code) > bytes) --code;
  return SetMaxApduCode(code);
}

bool ApduParameters::SetMaxApduCode(std::uint32_t code) {
  const std::uint32_t length = ApduLengthFromCode(code);
  if (length == 0) return false;
  maxApduCode = code;
  maxApduLength = length;
  return true;
}

bool ApduParameters::SetMaxSegmentsCode(std::uint32_t code) {
  if (code > 7) return false;
  maxSegmentsCode = code;
  // Codes 1 to 6 mean 2 to 64 segments.
  maxSegments = (code == 0 || code == 7) ? kUnspecifiedSegments : (1U << code);
  return true;
}

std::bitset<kServiceBits> LocalServicesSupported() {
  std::bitset<kServiceBits> bits;
  for (std::size_t service : {1, 5, 12, 14, 15, 16, 26, 28, 34}) bits.set(service);
  return bits;
}

bool BothSupport(const ApduParameters& local, const ApduParameters& remote, std::size_t n) {
  // The range test comes first because bitset::test throws beyond the last bit.
  return n < kServiceBits && local.servicesSupported.test(n) && remote.servicesSupported.test(n);
}

bool CanReceiveSegmented(const ApduParameters& local, const ApduParameters& remote) {
  return remote.TransmitsSegmented() && local.ReceivesSegmented();
}

}  // namespace nx::bacnet
