/*
 * Builds the project document as plain text, streamed straight to the file by two nested loops,
 * devices outside and tags inside. The requested kind of tag selects one fixed row of strings,
 * which supplies the channel, driver, model, data type and access for the whole document. Only the
 * names, IDs and addresses are worked out along the way.
 */
#include "tests/end_to_end/generated_project.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace nx::app::test {
namespace {

// These strings go into the XML unescaped, so a new row must not contain characters such as & or
// <.
struct Kind {
  const char* channel;
  const char* driver;
  const char* schema;  // the driver's model information namespace prefix
  const char* model;
  const char* dataType;
  const char* access;
};

constexpr Kind kMemory{"Memory", "Memory Based", "memtags", "N/A", "Word", "Read/Write"};
constexpr Kind kSimulator{"Simulator", "Simulator", "drv_sim_basic", "16 Bit Device", "Long", "Read Only"};

std::string Address(GeneratedTags tags, int tag, int scanRate) {
  char address[48];
  if (tags == GeneratedTags::kMemoryWords) {
    // Addresses step by two: tag 0 gets D0000 and tag 3 gets D0006, the same in each device. Four
    // digits are a minimum, so tag 5000 gets D10000.
    std::snprintf(address, sizeof address, "D%04d", tag * 2);
  } else {
    // The tag number plays no part here: at a scan rate of 100 each tag has the address RAMP (100,
    // 0, 1000000, 1).
    std::snprintf(address, sizeof address, "RAMP (%d, 0, 1000000, 1)", scanRate);
  }
  return address;
}

}  // namespace

void WriteGeneratedProject(const std::filesystem::path& path, GeneratedTags tags, int devices, int tagsPerDevice,
                           int scanRate) {
  const Kind& kind = tags == GeneratedTags::kMemoryWords ? kMemory : kSimulator;
  // An existing file is replaced, but the folder must already exist, as the stream does not create
  // it.
  std::ofstream file(path);
  file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       << "<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\"><nexhost:ChannelList>"
       << "<nexhost:Channel><nexhost:Name>" << kind.channel << "</nexhost:Name><nexhost:Driver>" << kind.driver
       << "</nexhost:Driver><nexhost:DeviceList>\n";
  for (int device = 0; device < devices; ++device) {
    // The prefix is declared on ModelInfo because the Model element inside it uses it. IDs start
    // at 1, so Bank0 has ID 1.
    file << "<nexhost:Device><nexhost:Name>Bank" << device << "</nexhost:Name><nexhost:ModelInfo xmlns:" << kind.schema
         << "=\"http://nexhost.local/schemas/" << kind.schema << "\"><" << kind.schema << ":Model>" << kind.model
         << "</" << kind.schema << ":Model></nexhost:ModelInfo><nexhost:ID Format=\"Decimal\">" << device + 1
         << "</nexhost:ID><nexhost:TagList>\n";
    for (int tag = 0; tag < tagsPerDevice; ++tag) {
      file << "<nexhost:Tag><nexhost:Name>Tag" << tag << "</nexhost:Name><nexhost:Address>"
           << Address(tags, tag, scanRate) << "</nexhost:Address><nexhost:DataType>" << kind.dataType
           << "</nexhost:DataType><nexhost:ReadWriteAccess>" << kind.access
           << "</nexhost:ReadWriteAccess><nexhost:ScanRateMilliseconds>" << scanRate
           << "</nexhost:ScanRateMilliseconds></nexhost:Tag>\n";
    }
    file << "</nexhost:TagList></nexhost:Device>\n";
  }
  file << "</nexhost:DeviceList></nexhost:Channel></nexhost:ChannelList><nexhost:PlugInList/></nexhost:Project>\n";
}

}  // namespace nx::app::test
