// A store opened on any file: opening never crashes and either indexes the file or sets it
// aside unchanged; every indexed record reads back; an append, a trim and both text forms
// run on what was opened.
//
// The input is the whole log file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/memory_file.h"
#include "platform/paths/paths.h"
#include "server/runtime/event_log/event_log_file.h"

namespace {

using nx::eventlog::CEventLogFile;
using nx::eventlog::CEventRecord;

void Check(bool holds) {
  if (!holds) std::abort();
}

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("nx-event-log-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto log = Folder() / "fuzz.log";
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored)) {
    std::filesystem::remove(entry.path(), ignored);
  }
  std::ofstream(log, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const CString path(nx::paths::FromOs(log.string()).c_str());
  {
    CEventLogFile store;
    store.SetMedium(path, false, 8);
    store.SetMaxEvents(100, false);
    Check(store.Open());
    if (!store.SetAsidePath().IsEmpty()) {
      std::ifstream kept(log.string() + ".bad", std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(kept)), {});
      Check(bytes == std::string(reinterpret_cast<const char*>(data), size));
    }
    CEventRecord record;
    const DWORD count = store.RawCount();
    for (DWORD index = 0; index < count; ++index) Check(store.GetRecord(index, record, index % 2 == 0, false));
    record.message = u"appended";
    Check(store.Append(record));
    Check(store.RawCount() == count + 1);
    CMemFile text;
    Check(store.WriteSelectionAsText({0}, text));
    store.RunMaintenance();
    Check(store.VisibleCount() <= 100);
    Check(store.ExportText(CString(nx::paths::FromOs((Folder() / "fuzz.txt").string()).c_str())));
    store.Close();
  }
  return 0;
}
