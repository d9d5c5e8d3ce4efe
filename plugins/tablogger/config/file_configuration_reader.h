// The runtime's reader of the configuration file: loads the file through the archive and
// reports why it cannot. The loaded log groups become runtime log groups once the log
// group runtime builds them; until then the runtime starts with none.
#pragma once

#include "plugins/tablogger/runtime/configuration_reader.h"

namespace nx::tablogger {

class FileConfigurationReader final : public ConfigurationReader {
 public:
  int Read(const std::u16string& configPath, const std::u16string& schemaPath, RuntimeExecutive& runtime,
           std::vector<std::shared_ptr<RuntimeLogGroup>>& groups, std::u16string& error) override;
};

}  // namespace nx::tablogger
