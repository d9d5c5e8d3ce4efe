// What the channel runtime tests stand on beyond the record tests' support: the runtime
// fixture module's answers to starting, writing, device IDs and tag generation, recorded for
// the test, and a channel on that driver.
#pragma once

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/mfc/cstring.h"
#include "server/model/channel_runtime/tests/channel_runtime_fixture_hooks.h"
#include "server/model/records/tests/record_test_support.h"

namespace nx::model::records_test {

struct WrittenValue {
  CTag* tag;
  VARTYPE type;
  double number;
  DWORD handle;
};

// Installs the runtime hooks for its lifetime; one at a time.
class RuntimeDriverCalls {
 public:
  // `maxChannels`: the driver's maximum number of channels (0: none).
  explicit RuntimeDriverCalls(DWORD maxChannels = 0);
  ~RuntimeDriverCalls();
  RuntimeDriverCalls(const RuntimeDriverCalls&) = delete;
  RuntimeDriverCalls& operator=(const RuntimeDriverCalls&) = delete;

  const DWORD maxChannels;
  int startResult = 1;
  int writeResult = 1;
  bool acceptIds = true;
  std::u16string idError;
  // "start", "create", "delete", "stop", in order.
  std::vector<std::string> calls;
  std::vector<CDevice*> generationRequests;
  std::vector<WrittenValue> writes;
  std::vector<std::u16string> checkedIds;

 private:
  HMODULE m_module = nullptr;
  ChannelRuntimeFixtureHooks m_hooks;
};

// A device of the driver with the model's name.
CDevice* NewDevice(CDriver& driver, const WCHAR* name, const WCHAR* model = u"Model");

}  // namespace nx::model::records_test
