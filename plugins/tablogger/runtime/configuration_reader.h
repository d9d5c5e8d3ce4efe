// Reads the data logger's configuration file and builds the runtime log groups it
// describes, in file order. The groups reach the runtime (its namespace and data sources)
// through the executive they are built for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugins/tablogger/runtime/runtime_log_group.h"

namespace nx::tablogger {

class RuntimeExecutive;

class ConfigurationReader {
 public:
  virtual ~ConfigurationReader() = default;
  // A negative status with the reason in `error` when the file cannot be read.
  virtual int Read(const std::u16string& configPath, const std::u16string& schemaPath, RuntimeExecutive& runtime,
                   std::vector<std::shared_ptr<RuntimeLogGroup>>& groups, std::u16string& error) = 0;
};

}  // namespace nx::tablogger
