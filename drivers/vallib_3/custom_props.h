// The settings objects a driver makes in drv_CreateChannelCustomProp and
// drv_CreateDeviceCustomProp: a new one for the record, a copy of `source` when one is given.
// A source of another class counts as none.
#pragma once

#include <memory>
#include <utility>

class CCustomProp;
class CTableObj;

// For a class whose constructor takes the record, the source to copy (or null) and any further
// arguments.
template <class Prop, class... Args>
CCustomProp* NewCustomProp(CTableObj* record, CCustomProp* source, Args&&... args) {
  return new Prop(record, dynamic_cast<Prop*>(source), std::forward<Args>(args)...);
}

// For a class that is built from `args` and copies its source afterwards (Copy).
template <class Prop, class... Args>
CCustomProp* NewCopiedProp(CCustomProp* source, Args&&... args) {
  auto prop = std::make_unique<Prop>(std::forward<Args>(args)...);
  if (source != nullptr) prop->Copy(*source);
  return prop.release();
}
