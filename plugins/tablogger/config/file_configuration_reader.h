// The runtime's reader of the configuration file: loads the file through the archive and
// reports why it cannot; every loaded log group becomes a runtime log group of its table
// format.
#pragma once

#include "plugins/tablogger/runtime/configuration_reader.h"

namespace nx::tablogger {

class FileConfigurationReader final : public ConfigurationReader {
 public:
  int Read(const std::u16string& configPath, const std::u16string& schemaPath, RuntimeExecutive& runtime,
           std::vector<std::shared_ptr<RuntimeLogGroup>>& groups, std::u16string& error) override;
};

}  // namespace nx::tablogger
