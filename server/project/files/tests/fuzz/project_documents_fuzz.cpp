// The project document readers on untrusted bytes. The first byte chooses the reader:
//   0: a binary project file (".opf");
//   1: a legacy project (".kdp"): its archive, the channel list first;
//   2: an XML project document, validated against the server's schemas;
//   3: a legacy driver file's records and a legacy modem file.
// Every load either succeeds or throws; nothing may crash or read out of bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/xml/xml_file.h"
#include "platform/bytes/byte_reader.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/persistence/buffered_file.h"
#include "server/project/files/legacy_records.h"
#include "server/project/files/schema_registration.h"
#include "server/project/project.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("project_documents_fuzz." + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void LoadFile(CProject& project, const std::string& name, const std::uint8_t* data, std::size_t size) {
  const auto path = Folder() / name;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CBufferedFile file(nx::paths::FromOs(path.string()).c_str(), CFile::modeRead);
  try {
    project.Load(file);
  } catch (...) {
  }
}

void LoadXml(CProject& project, const std::uint8_t* data, std::size_t size) {
  CXmlFile xml;
  if (!nx::project::files::RegisterSchemas(xml, nx::paths::FromOs(NX_SCHEMA_DIR "/"))) return;
  const std::u16string text = nx::text::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!xml.OpenFragment(text.c_str())) return;
  try {
    project.LoadXml(xml);
  } catch (...) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static CProject project;
  project.Reset();
  const std::uint8_t* body = data + 1;
  const std::size_t length = size - 1;
  switch (data[0] % 4) {
    case 0:
      LoadFile(project, "fuzz.opf", body, length);
      break;
    case 1:
      LoadFile(project, "fuzz.kdp", body, length);
      break;
    case 2:
      LoadXml(project, body, length);
      break;
    default:
      nx::project::files::ReadLegacyDriverFile(nx::bytes::ByteReader(body, length));
      nx::project::files::ReadLegacyModemFile(nx::bytes::ByteReader(body, length));
      break;
  }
  return 0;
}
