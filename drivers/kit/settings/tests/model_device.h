// A device of a named model for tests of settings objects, which ask their owner for its model.
#pragma once

#include <string>

#include "common/contract/device.h"

namespace nx::kit::test {

// A device of the named model, the owner a device's settings object asks for its model.
class ModelDevice final : public CDevice {
 public:
  explicit ModelDevice(const WCHAR* model) : CDevice(false, kDeviceRecordVersion), m_model(model) {}
  const WCHAR* GetModel() override { return m_model.c_str(); }

 private:
  std::u16string m_model;
};

}  // namespace nx::kit::test
