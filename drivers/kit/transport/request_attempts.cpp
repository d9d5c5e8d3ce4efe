#include "drivers/kit/transport/request_attempts.h"

#include "common/contract/device.h"

namespace nx::kit {

RequestAttempts RequestAttempts::Of(CDevice& device, AttemptsMeaning meaning) {
  const int setting = device.GetAttempts();
  return RequestAttempts(setting, SendsOf(setting, meaning));
}

RequestAttempts RequestAttempts::OneWhileInError(CDevice& device) {
  return device.GetErrorState() ? RequestAttempts(1) : Of(device);
}

}  // namespace nx::kit
