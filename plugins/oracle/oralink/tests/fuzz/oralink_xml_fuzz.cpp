// The connector's XML section: any document loads or leaves the table empty, and a table
// that loaded saves to a document that loads to the same number of connections.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/xml/xml_file.h"
#include "platform/paths/paths.h"
#include "plugins/oracle/oralink/model.h"
#include "plugins/oracle/oralink/tests/fuzz/fuzz_services.h"

namespace {

void Check(bool condition) {
  // Aborting makes a broken rule a crash the fuzzer reports, and unlike assert it stays active in
  // builds that define NDEBUG.
  if (!condition) std::abort();
}

std::string FilePath(const char* name) {
  // The process id keeps fuzzers running side by side apart; within one process each input
  // overwrites the same two files.
  const std::string file = "oralink-xml-fuzz-" + std::to_string(::getpid()) + "-" + name + ".xml";
  return (std::filesystem::temp_directory_path() / file).string();
}

// Must agree with the xmlns:p declaration given to the readers and written on the saved root.
constexpr const WCHAR* kPrefix = u"p";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nx::oralink;
  // Declared before the tables so that it outlives them; saving a table needs its password
  // sealing.
  fuzz::PlainServices services;
  const std::string inPath = FilePath("in");
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before it is opened for reading.
  std::ofstream(inPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  COracleConnectionTable table;
  {
    CXmlFile xml;
    xml.AddNamespace(u"xmlns:p='urn:test:project'");
    // Input that does not open, or has no Project root, is an uninteresting case and no failure.
    if (!xml.Open(nx::paths::FromOs(inPath).c_str(), IXmlFile::modeRead, nullptr)) return 0;
    void* root = xml.GetElement(nullptr, kPrefix, u"Project", false);
    if (root == nullptr) return 0;
    const int loaded = table.Load(&xml, root, kPrefix, u"ConnectionList", u"Connection");
    // Released before the result is examined, so that the refused and the loaded path both give
    // the element back.
    xml.ReleaseElement(root);
    if (!loaded) {
      Check(table.GetCount() == 0);
      return 0;
    }
  }
  const std::string outPath = FilePath("out");
  {
    // From here on a failure is a real one: the table has loaded, so writing it and reading it
    // back must succeed. The scope ends the writer before the file is reopened.
    CXmlFile xml;
    Check(xml.Open(nx::paths::FromOs(outPath).c_str(), IXmlFile::modeWrite, nullptr) != 0);
    void* root = xml.WriteElement(nullptr, kPrefix, u"Project", false, u"");
    xml.WriteAttribute(root, u"xmlns:p", u"urn:test:project");
    Check(table.Save(&xml, root, kPrefix, u"ConnectionList", u"Connection") == 1);
    xml.ReleaseElement(root);
    Check(xml.Save());
  }
  CXmlFile xml;
  xml.AddNamespace(u"xmlns:p='urn:test:project'");
  Check(xml.Open(nx::paths::FromOs(outPath).c_str(), IXmlFile::modeRead, nullptr) != 0);
  void* root = xml.GetElement(nullptr, kPrefix, u"Project", false);
  COracleConnectionTable reloaded;
  Check(reloaded.Load(&xml, root, kPrefix, u"ConnectionList", u"Connection") == 1);
  xml.ReleaseElement(root);
  Check(reloaded.GetCount() == table.GetCount());
  return 0;
}
