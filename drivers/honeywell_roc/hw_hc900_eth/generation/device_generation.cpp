#include "drivers/honeywell_roc/hw_hc900_eth/generation/device_generation.h"

#include "drivers/honeywell_roc/hw_hc900_eth/generation/tag_generator.h"
#include "drivers/kit/jobs/tag_builder.h"

namespace nx::hc900 {

void GenerateDeviceTags(CTagDatabaseContainer& container, CHc900DeviceSettings& settings, const ExportLog& log) {
  kit::TagBuilder tags(container);
  const Hc900Settings import = settings.Get();
  CHc900TagImporter importer(tags, {.descriptions = import.DisplayDescriptions(), .namingStyle = import.namingStyle},
                             log);
  // A file that could not be read is logged; the generated tags are added all the same.
  importer.ImportFiles(import.importFiles);
  CHc900TagGenerator(tags).AddAll(settings.Get());
}

}  // namespace nx::hc900
