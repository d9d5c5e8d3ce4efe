// The symbol tables of a large controller: an upload of 100,000 symbols (with structure and
// array types) checked and indexed, and every symbol's information and first child looked up;
// and a symbol file of several megabytes (20,000 symbols with properties, 2,000 structured
// types) parsed through the XML wrapper into the offline model.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/protocols/ads/ads_layouts.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/tpy_reader.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/upload_table.h"
#include "platform/paths/paths.h"

namespace {

using nx::ads::AmsBytes;

// With 8 bytes a symbol, the highest offset is 8 * 99,999 = 799,992, well inside the 32-bit offset
// of an entry.
constexpr int kUploadSymbols = 100'000;
constexpr int kFileSymbols = 20'000;
// Each type is shared by 20,000 / 2,000 = 10 symbols, so the reader has to find the same type
// again and again.
constexpr int kFileTypes = 2'000;

void Append(AmsBytes& block, const AmsBytes& entry) { block.insert(block.end(), entry.begin(), entry.end()); }

// The two blocks that FromBlocks takes, kept apart because symbols refer to their types by name
// only.
struct Upload {
  AmsBytes symbols;
  AmsBytes dataTypes;
};

// Type names in ascending order, as the controller uploads them.
std::string TypeName(int i) {
  // Seven letters, five digits and the terminator need 13 bytes. The zero padding keeps the order:
  // ST_TYPE00009 sorts before ST_TYPE00010, while without it "10" would come before "9".
  char name[32];
  std::snprintf(name, sizeof name, "ST_TYPE%05d", i);
  return name;
}

// Built on the first call and kept for the life of the process, so that repeated runs share one
// upload and its construction stays out of the timed loop.
const Upload& LargeUpload() {
  static const Upload upload = [] {
    Upload made;
    for (int t = 0; t < 100; ++t) {
      nx::ads::DataTypeEntry type{.size = 8, .dataType = 65, .name = TypeName(t), .type = ""};
      type.members.push_back({.size = 4, .offset = 0, .dataType = 19, .name = "COUNT", .type = "UDINT"});
      type.members.push_back({.size = 4, .offset = 4, .dataType = 4, .name = "VALUE", .type = "REAL"});
      Append(made.dataTypes, nx::ads::DataTypeEntryBytes(type));
    }
    // Symbols lie back to back and take the types in turn: symbol 205 sits at offset 1640 and has
    // type ST_TYPE00005.
    for (int i = 0; i < kUploadSymbols; ++i) {
      Append(made.symbols,
             nx::ads::SymbolEntryBytes({0x4020, static_cast<std::uint32_t>(8 * i), 8, 65, 8,
                                        "MAIN.VARIABLE_" + std::to_string(i), TypeName(i % 100), "~(OPC:1:)"}));
    }
    // A zero entry length ends the symbol block. The data type block goes without one and ends
    // with its last byte.
    made.symbols.insert(made.symbols.end(), {0, 0, 0, 0});
    return made;
  }();
  return upload;
}

void BM_UploadTableOf100000Symbols(benchmark::State& state) {
  const Upload& upload = LargeUpload();
  for (auto _ : state) {
    std::string problem;
    // The table is made anew in each iteration, so checking and indexing the blocks is part of the
    // measured time along with the lookups.
    const auto table = nx::adsdrv::CAdsSymbolTable::FromBlocks(upload.symbols, upload.dataTypes, problem);
    if (table == nullptr) state.SkipWithError(problem.c_str());
    nx::adsdrv::UploadedSymbolRecord symbol;
    nx::adsdrv::UploadedSymbolRecord child;
    for (std::size_t i = 0; i < table->GetSymbolCount(); ++i) {
      table->GetSymbolInfo(i, symbol);
      // Child numbers count from 0, so 1 asks for VALUE, 4 bytes into its parent. The parent is
      // described by the record just filled in, which makes the order of the two calls matter.
      table->GetChild(symbol.indexGroup, symbol.indexOffset, symbol.name, symbol.typeName, nullptr, 1, child);
    }
    // Using the last result keeps the compiler from dropping the lookups as dead code.
    benchmark::DoNotOptimize(child.indexOffset);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(upload.symbols.size() + upload.dataTypes.size()));
  state.counters["symbols"] = kUploadSymbols;
}
BENCHMARK(BM_UploadTableOf100000Symbols)->Unit(benchmark::kMillisecond);

// Type and symbol carry the same Decoration, 10000000 + t, because the reader identifies a type by
// decoration and name together. Symbol 2005 gets type 5, decoration 10000005 and offset 16040.
std::string LargeSymbolFile() {
  std::string xml = "<PlcProjectInfo><DataTypes>";
  for (int t = 0; t < kFileTypes; ++t) {
    xml += "<DataType><Name Decoration=\"" + std::to_string(10000000 + t) + "\">" + TypeName(t) +
           "</Name><BitSize>64</BitSize>"
           "<SubItem><Name>COUNT</Name><Type>UDINT</Type><Comment>pieces</Comment><BitOffs>0</BitOffs></SubItem>"
           "<SubItem><Name>VALUE</Name><Type>REAL</Type><BitOffs>32</BitOffs><Properties><Property><Name>OPC"
           "</Name><Value>1</Value></Property></Properties></SubItem></DataType>";
  }
  xml += "</DataTypes><Symbols>";
  for (int i = 0; i < kFileSymbols; ++i) {
    const int t = i % kFileTypes;
    xml += "<Symbol><Name>MAIN.VARIABLE_" + std::to_string(i) + "</Name><Type Decoration=\"" +
           std::to_string(10000000 + t) + "\">" + TypeName(t) + "</Type><IGroup>16448</IGroup><IOffset>" +
           std::to_string(8 * i) +
           "</IOffset><BitSize>64</BitSize><Comment>a variable of the line</Comment><Properties><Property><Name>OPC"
           "</Name><Value>1</Value></Property><Property><Name>OPC_PROP[0005]</Name><Value>1</Value></Property>"
           "</Properties></Symbol>";
  }
  return xml + "</Symbols></PlcProjectInfo>";
}

void BM_SymbolFileOfSeveralMegabytes(benchmark::State& state) {
  // The process id in the name keeps two runs at the same time from overwriting each other's file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("nx-ads-bench-" + std::to_string(::getpid()) + ".tpy");
  const std::string text = LargeSymbolFile();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is first opened for reading.
  std::ofstream(path, std::ios::binary) << text;
  const std::u16string wide = nx::paths::FromOs(path.string());
  for (auto _ : state) {
    // ReadSymbolFile closes the document it has read, so each iteration opens the file again and
    // the timing covers both parsing and model building.
    CXmlFile xml;
    CString error;
    if (!xml.Open(wide.c_str(), IXmlFile::modeRead, &error)) state.SkipWithError("the file does not parse");
    nx::adsdrv::OfflineSymbolModel model;
    if (!nx::adsdrv::ReadSymbolFile(xml, u"", model, error)) state.SkipWithError("the file does not read");
    // The last symbol's type link is among the last results of the read.
    benchmark::DoNotOptimize(model.symbols.back().structType);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_SymbolFileOfSeveralMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
