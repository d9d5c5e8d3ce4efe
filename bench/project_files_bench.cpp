// Load and save of a project of 100,000 tags (10 simulator channels of 10 devices of 1,000
// register tags) as a binary ".opf" file and as an XML document read with schema validation,
// in one run. Items per second count tags.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/xml/xml_file.h"
#include "platform/paths/paths.h"
#include "platform/text/format.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/persistence/buffered_file.h"
#include "server/model/tags/tag_table.h"
#include "server/project/files/schema_registration.h"
#include "server/project/files/standalone_services.h"
#include "server/project/project.h"

namespace {

constexpr int kChannels = 10;
constexpr int kDevices = 10;
constexpr int kTagsPerDevice = 1000;
// 10 x 10 x 1,000 = 100,000. The item counts are reckoned from this constant, not from the tables,
// so the constructor's loops must keep to the same three numbers.
constexpr int kTags = kChannels * kDevices * kTagsPerDevice;

// Holds the full project that is saved, a second one that takes the loads, and the services that
// supply the driver. The tree is built once in memory, with no file read for it.
class BenchProject {
 public:
  BenchProject() {
    // The members are initialised before this body runs, so the services can already be asked for
    // the driver. Without it there is no model to give the devices, hence the exception.
    CDriver* driver = services.Drivers().FindDriver(u"Simulator");
    if (driver == nullptr) throw std::runtime_error("the simulator driver is not in " NX_PROGRAM_DIR "/drivers");
    for (int c = 0; c < kChannels; ++c) {
      // Channels, devices and tags are created with `new` and handed to their tables; nothing in
      // this class deletes them.
      auto* channel = new CChannel();
      channel->SetName(nx::text::Format(u"Channel%d", c + 1).c_str());
      project.GetChannelTable().Add(channel);
      channel->SetDriver(driver);
      for (int d = 0; d < kDevices; ++d) {
        auto* device = new CDevice(driver);
        device->SetName(nx::text::Format(u"Device%d", d + 1).c_str());
        device->SetModel(driver->GetModel(0)->GetName());
        device->SetId(d + 1);
        channel->GetDeviceTable()->Add(device);
        for (int t = 0; t < kTagsPerDevice; ++t) {
          auto* tag = new CTag(true);
          // Names and addresses start again in each device (Tag0000 at R0000 up to Tag0999 at
          // R0999), so a tag is unique only together with its channel and device.
          tag->SetName(nx::text::Format(u"Tag%04d", t).c_str());
          tag->SetAddress(nx::text::Format(u"R%04d", t).c_str());
          tag->SetRawDataType(DATATYPE_WORD);
          // The type and the valid mark are set directly; no address check is called while the
          // tree is built.
          tag->SetValid(true);
          device->GetTagTable()->Add(tag);
        }
      }
    }
    // Does nothing when the folder is left from an earlier run.
    std::filesystem::create_directories(folder);
  }

  std::u16string File(const char* name) const { return nx::paths::FromOs((folder / name).string()); }

  CProject project;
  CProject loaded;
  // Takes `project`, so it must be declared after it; it is then also destroyed before it.
  nx::project::files::StandaloneServices services{project, nx::paths::FromOs(NX_PROGRAM_DIR "/drivers/")};
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "project_files_bench";
};

// Built at the first call and shared by all four benchmarks. Both measuring functions call it
// ahead of their timed loop, so building the tags is not measured.
BenchProject& Project() {
  static BenchProject project;
  return project;
}

void SaveOpf(CProject& project, const std::u16string& path) {
  // A save replaces the file of the one before, so repeated iterations do not make it grow.
  CBufferedFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  if (!project.Save(file, true)) throw std::runtime_error("save failed");
  file.Close();
}

void SaveXml(CProject& project, const std::u16string& path) {
  CXmlFile xml;
  // Opens the document, fills it from the project, then writes it out. The first step that fails
  // skips the rest and throws.
  if (!xml.Open(path.c_str(), CXmlFile::modeWrite, nullptr) || !project.SaveXml(xml, true, false) || !xml.Save())
    throw std::runtime_error("save failed");
  xml.Abandon();
}

void LoadOpf(CProject& project, const std::u16string& path) {
  CBufferedFile file(path.c_str(), CFile::modeRead);
  project.Load(file);
}

void LoadXmlValidated(CProject& project, const std::u16string& path) {
  CXmlFile xml;
  // The schemas must be registered before `Open`, whose failure is what reports an invalid
  // document.
  nx::project::files::RegisterSchemas(xml, nx::paths::FromOs(NX_SCHEMA_DIR "/"));
  if (!xml.Open(path.c_str(), CXmlFile::modeRead, nullptr)) throw std::runtime_error("invalid");
  project.LoadXml(xml);
}

using SaveFunction = void (*)(CProject&, const std::u16string&);
using LoadFunction = void (*)(CProject&, const std::u16string&);

// Takes the format as a function pointer, so that both formats run through the same loop and their
// figures compare.
void MeasureSave(benchmark::State& state, SaveFunction save, const char* file) {
  auto& bench = Project();
  for (auto _ : state) save(bench.project, bench.File(file));
  state.SetItemsProcessed(state.iterations() * kTags);
}

// Each load empties the project it loads into first, as an open does.
void MeasureLoad(benchmark::State& state, SaveFunction save, LoadFunction load, const char* file) {
  auto& bench = Project();
  // Writes the file itself, untimed, so that a load can run without the matching save benchmark,
  // for example under a filter.
  save(bench.project, bench.File(file));
  for (auto _ : state) {
    // This is inside the timed loop: from the second iteration on, the figure includes emptying
    // 100,000 tags as well as loading them.
    bench.loaded.Reset();
    load(bench.loaded, bench.File(file));
  }
  state.SetItemsProcessed(state.iterations() * kTags);
  // Frees the last load, so the next benchmark starts with an empty target and without a second
  // set of tags in memory.
  bench.loaded.Reset();
}

void BM_SaveOpf(benchmark::State& state) { MeasureSave(state, SaveOpf, "bench.opf"); }
void BM_LoadOpf(benchmark::State& state) { MeasureLoad(state, SaveOpf, LoadOpf, "bench.opf"); }
void BM_SaveXml(benchmark::State& state) { MeasureSave(state, SaveXml, "bench.xml"); }
void BM_LoadXmlWithSchemaValidation(benchmark::State& state) {
  MeasureLoad(state, SaveXml, LoadXmlValidated, "bench.xml");
}

// These four keep the library's default clock, so items per second are reckoned on the CPU time of
// the benchmark thread; time spent waiting for the disk does not count.
BENCHMARK(BM_SaveOpf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOpf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXmlWithSchemaValidation)->Unit(benchmark::kMillisecond);

}  // namespace
