// The driver's settings object of a fake channel or device: made by the driver through the
// entry point the server uses for it, kept and deleted by the fake.
#pragma once

#include <memory>

#include "common/contract/custom_prop.h"

namespace nx::driver_test {

// The driver's fn_CreateCustomProp.
using CustomPropFactory = CCustomProp* (*)(CTableObj* record, CCustomProp* source);

class CustomPropHolder {
 public:
  explicit CustomPropHolder(CTableObj& owner) : m_owner(owner) {}

  // Asks the driver for a new object for the owner, once the owner is complete (none
  // without a factory, or when the driver keeps none).
  void Create(CustomPropFactory factory);

  CCustomProp* Get() const { return m_prop.get(); }
  // Takes `prop` in place of the held object, as the server's records do: the previous
  // object loses its owner and passes to the caller, who deletes it.
  void Replace(CCustomProp* prop);

 private:
  CTableObj& m_owner;
  std::unique_ptr<CCustomProp> m_prop;
};

}  // namespace nx::driver_test
