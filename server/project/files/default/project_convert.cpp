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
#include "server/composition/server_hooks.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/persistence/buffered_file.h"
#include "server/project/files/schema_registration.h"
#include "server/project/project.h"

namespace {

std::string Narrow(const WCHAR* text) { return nx::text::Utf16ToUtf8(text != nullptr ? text : u""); }

class StderrLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int, const WCHAR* text, const WCHAR* source) override {
    std::fprintf(stderr, "%s%s%s\n", Narrow(source).c_str(), source != nullptr ? ": " : "", Narrow(text).c_str());
  }
};

class ConvertApplication final : public nx::model::host::Application {
 public:
  ConvertApplication(CDriverTable& drivers, CProject& project) : m_drivers(drivers), m_project(project) {}
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return nullptr; }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return CString(); }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return &m_drivers; }
  CTable* GetChannelTable() override { return &m_project.GetChannelTable(); }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

 private:
  CDriverTable& m_drivers;
  CProject& m_project;
};

class ConvertSettings final : public nx::model::host::Settings {
 public:
  DWORD GetResolverCacheSeconds() override { return 30; }
  WCHAR GetCsvDelimiter() override { return u','; }
};

// Items resolve to nothing (no client runs here); internal aliases go to the project.
class ConvertTagServices final : public nx::model::TagServices {
 public:
  explicit ConvertTagServices(CProject& project) : m_project(project) {}
  bool ResolveItem(const WCHAR*, DWORD, CItem*) override { return false; }
  bool ActivateItem(CItem*, bool) override { return false; }
  bool ReleaseItem(CItem*) override { return false; }
  CTag* FindTag(const WCHAR* path) override { return m_project.FindTag(path); }
  void CreateInternalAliases(CTableObj* object) override { m_project.GetAliasTable().CreateInternalAliases(object); }
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD) override {}

 private:
  CProject& m_project;
};

class AllRights final : public nx::model::RecordServices {
 public:
  DWORD GetCurrentUserRights() override { return ~DWORD{0}; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER SOURCE.xml TARGET.opf\n", argv[0]);
    return 2;
  }
  const std::u16string folder = nx::paths::Join(nx::paths::FromOs(argv[1]), u"");
  const std::u16string source = nx::paths::FromOs(argv[2]);
  const std::u16string target = nx::paths::FromOs(argv[3]);

  CDriverTable drivers;  // outlives the project's channels
  CProject project;
  ConvertApplication application(drivers, project);
  StderrLog log;
  ConvertSettings settings;
  ConvertTagServices tags(project);
  AllRights records;
  const nx::composition::ScopedServerHooks hooks(
      {.runtime = {&application, &log, &settings}, .records = &records, .tags = &tags});
  drivers.EnumerateDrivers((folder + u"drivers/").c_str());

  CXmlFile xml;
  CString error;
  if (!nx::project::files::RegisterSchemas(xml, folder + u"schemas/") ||
      !xml.Open(source.c_str(), CXmlFile::modeRead, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], Narrow(error).c_str());
    return 1;
  }
  try {
    project.LoadXml(xml);
  } catch (...) {
    std::fprintf(stderr, "%s: the project could not be loaded\n", argv[2]);
    return 1;
  }
  CBufferedFile file;
  if (!file.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite) || !project.Save(file, false)) {
    file.Abort();
    std::fprintf(stderr, "%s: the project could not be written\n", argv[3]);
    return 1;
  }
  file.Close();
  project.Reset();
  return 0;
}
