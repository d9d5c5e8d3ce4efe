// The SNMP driver's MIB work: the tag generation of a 99-port Ethernet switch (its template
// with trap tags and the network analyst), and the start with 200 modules in the repository,
// once as net-snmp reads them all into its tree and once as the configuration side's parser
// indexes the folder (and, beside it, reads every module).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/snmp/drv_snmp/generation.h"
#include "drivers/snmp/drv_snmp/mib_parser.h"
#include "drivers/snmp/drv_snmp/templates.h"
#include "platform/paths/paths.h"

// Last: the library's headers define macros of their own.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

namespace {

constexpr int kModules = 200;
// With 200 modules this makes 4,000 objects to read.
constexpr int kObjectsPerModule = 20;

void GenerateSwitch(benchmark::State& state) {
  nx::snmp::SnmpDeviceSettings settings;
  settings.snmpTemplate = nx::snmp::kTemplateSwitch;
  settings.snmpPortCount = 99;
  settings.trapEnabled = 1;
  settings.networkAnalystEnabled = 1;
  settings.networkAnalystNumPorts = 99;
  settings.projectModuleList = u"1000000;RFC1213-MIB;MAU-MIB;P-BRIDGE-MIB;BRIDGE-MIB;RMON-MIB;";
  CTagDatabaseContainer container(1024);
  for (auto _ : state) {
    // Emptied each time, so that a run does not add to the tags of the one before.
    container.Empty();
    nx::kit::TagBuilder builder(container);
    benchmark::DoNotOptimize(nx::snmp::GenerateSnmpTags(settings, nullptr, builder));
  }
  // Read after the loop, so it is the count of the last generation alone, not a sum over the
  // iterations.
  state.counters["tags"] = container.GetCount();
}
BENCHMARK(GenerateSwitch)->Unit(benchmark::kMillisecond);

// A repository of 200 modules over one SMI stub, each with a table and scalars.
class Repository {
 public:
  // The process ID in the name keeps two runs at the same time out of each other's folder.
  Repository() : m_folder(std::filesystem::temp_directory_path() / ("nx-snmp-mib-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(m_folder);
    // The stream is a temporary, so the file is closed at the end of the statement. The other
    // modules import `enterprises` from it: `iso 3` is 1.3, and `org 6 1 4 1` makes it
    // 1.3.6.1.4.1.
    std::ofstream(m_folder / "SMI.txt") << "BENCH-SMI DEFINITIONS ::= BEGIN\n"
                                           "org OBJECT IDENTIFIER ::= { iso 3 }\n"
                                           "enterprises OBJECT IDENTIFIER ::= { org 6 1 4 1 }\n"
                                           "END\n";
    for (int m = 0; m < kModules; ++m) {
      // Module 5 is BENCH5-MIB in BENCH5-MIB.txt with the root bench5 at enterprises 1005. Names
      // and numbers differ for each module, so none collide in one tree.
      const std::string name = "BENCH" + std::to_string(m) + "-MIB";
      const std::string root = "bench" + std::to_string(m);
      std::ofstream file(m_folder / (name + ".txt"));
      file << name << " DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM BENCH-SMI;\n"
           << root << " OBJECT IDENTIFIER ::= { enterprises " << 1000 + m << " }\n";
      // Object numbers start at 1: bench5Value3 is 1.3.6.1.4.1.1005.3. All the objects are
      // integers placed directly under the root.
      for (int o = 1; o <= kObjectsPerModule; ++o) {
        file << root << "Value" << o << " OBJECT-TYPE\n  SYNTAX INTEGER (0..65535)\n  ACCESS read-only\n"
             << "  STATUS mandatory\n  DESCRIPTION \"Value " << o << " of the bench module, read as a scalar.\"\n"
             << "  ::= { " << root << " " << o << " }\n";
      }
      file << "END\n";
    }
  }
  ~Repository() {
    // Takes the error instead of letting `remove_all` throw, as an exception leaving a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
};

// Written at the first call and removed at program exit. The benchmarks that use it call it before
// their loops, so writing the files is not timed.
const Repository& TheRepository() {
  static const Repository repository;
  return repository;
}

void StartNetSnmpReadAllMibs(benchmark::State& state) {
  const std::string folder = TheRepository().Folder().string();
  // Turns off the library's messages about MIB errors and warnings, so that printing them does not
  // enter the time.
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_ERRORS, 0);
  netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 0);
  // The library reads both variables in `init_mib`, so they must be set before it. "ALL" makes it
  // load each module it finds in the folder. They stay set for the rest of the process.
  setenv("MIBDIRS", folder.c_str(), 1);
  setenv("MIBS", "ALL", 1);
  for (auto _ : state) {
    init_mib();
    benchmark::DoNotOptimize(get_tree_head());
    // Frees the tree so that the next `init_mib` reads the files again instead of finding them
    // loaded. Its time is part of the figure.
    shutdown_mib();
  }
  state.counters["modules"] = kModules;
}
BENCHMARK(StartNetSnmpReadAllMibs)->Unit(benchmark::kMillisecond);

void StartOwnIndex(benchmark::State& state) {
  const std::u16string folder = nx::paths::FromOs(TheRepository().Folder().string());
  for (auto _ : state) {
    // A new parser in each iteration, so that no index is carried over. The folder has to be set
    // before `InitMibTree`.
    nx::snmp::CMibParser parser;
    parser.SetMibDirectory(folder);
    parser.InitMibTree();
    benchmark::DoNotOptimize(parser.ModuleFiles().size());
  }
  state.counters["modules"] = kModules;
}
BENCHMARK(StartOwnIndex)->Unit(benchmark::kMillisecond);

void OwnParserReadsEveryModule(benchmark::State& state) {
  const std::u16string folder = nx::paths::FromOs(TheRepository().Folder().string());
  for (auto _ : state) {
    nx::snmp::CMibParser parser;
    parser.SetMibDirectory(folder);
    parser.InitMibTree();
    // Reads each module that the index lists, by name. The rest matches StartOwnIndex, so the
    // difference between the two is the cost of reading.
    for (const auto& [name, path] : parser.ModuleFiles()) parser.ReadModule(name);
    benchmark::DoNotOptimize(parser.ErrorText().size());
  }
  // The constant 200; the SMI stub is one more file in the folder and is not counted.
  state.counters["modules"] = kModules;
}
BENCHMARK(OwnParserReadsEveryModule)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
