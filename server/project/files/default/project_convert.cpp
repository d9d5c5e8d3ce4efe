// Converts an XML project into a binary project file with the drivers of a program folder:
//   nx_project_convert PROGRAM_FOLDER SOURCE.xml TARGET.opf
// The document is read against the schemas of the program folder's "schemas" and saved as
// the current binary version. The build makes the default project with it. Events go to the
// standard error stream; the exit code is 0 when the project was written.
#include <cstdio>
#include <string>

#include "common/xml/xml_file.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/persistence/buffered_file.h"
#include "server/nexres/resource_file.h"
#include "server/project/files/schema_registration.h"
#include "server/project/files/standalone_services.h"
#include "server/project/project.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER SOURCE.xml TARGET.opf\n", argv[0]);
    return 2;
  }
  const std::u16string folder = nx::paths::Join(nx::paths::FromOs(argv[1]), u"");
  const std::u16string source = nx::paths::FromOs(argv[2]);
  const std::u16string target = nx::paths::FromOs(argv[3]);

  // The server's texts name the internal tag groups whose aliases the project keeps.
  nx::nexres::CResourceFile resources;
  if (!resources.Load((folder + nx::nexres::CResourceFile::kFileName).c_str())) {
    std::fprintf(stderr, "%s: the server's resource file is missing\n", argv[1]);
    return 1;
  }
  CProject project;
  nx::project::files::StandaloneServices services(project, folder + u"drivers/", resources.GetModule());
  CXmlFile xml;
  CString error;
  if (!nx::project::files::RegisterSchemas(xml, folder + u"schemas/") ||
      !xml.Open(source.c_str(), CXmlFile::modeRead, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(error)).c_str());
    return 1;
  }
  try {
    project.LoadXml(xml);
  } catch (...) {
    std::fprintf(stderr, "%s: the project could not be loaded\n", argv[2]);
    return 1;
  }
  CBufferedFile file;
  const bool saved = file.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite) && project.Save(file, false);
  if (saved)
    file.Close();
  else
    file.Abort();
  if (!saved) std::fprintf(stderr, "%s: the project could not be written\n", argv[3]);
  return saved ? 0 : 1;
}
