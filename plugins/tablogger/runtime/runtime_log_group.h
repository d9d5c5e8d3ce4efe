// A log group as the runtime core runs it: built from the configuration on each load,
// initialised (it registers its items), started (it subscribes to its data source) and
// counted by its "_Triggered" and "_Enabled" items.
#pragma once

#include "plugins/tablogger/runtime/data_source_subscriber.h"

namespace nx::tablogger {

class RuntimeLogGroup : public CDataSourceSubscriber {
 public:
  virtual bool Initialize() = 0;
  virtual bool Start() = 0;
  virtual bool IsTriggered() const = 0;
  virtual bool IsEnabled() const = 0;
};

}  // namespace nx::tablogger
