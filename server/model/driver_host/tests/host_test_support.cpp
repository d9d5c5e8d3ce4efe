#include "server/model/driver_host/tests/host_test_support.h"

#include <atomic>
#include <random>
#include <stdexcept>
#include <utility>

#include "platform/paths/paths.h"

namespace nx::model::host::test {

void RecordingEventLog::AddEvent(int eventType, const WCHAR* text, const WCHAR* source) {
  std::lock_guard lock(m_lock);
  m_events.push_back(LoggedEvent{eventType, text != nullptr ? text : u"", source != nullptr ? source : u""});
}

std::vector<LoggedEvent> RecordingEventLog::Take() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_events, {});
}

std::filesystem::path FixtureFile(const std::string& name) { return std::filesystem::path(NX_HOST_FIXTURE_DIR) / name; }

ProgramFolder::ProgramFolder() {
  static std::atomic<int> counter{0};
  m_root = std::filesystem::temp_directory_path() /
           ("nx_driver_host_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(m_root);
  std::filesystem::create_directories(m_root / "drivers");
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(m_root, ignored);
}

std::u16string ProgramFolder::Root() const { return nx::paths::FromOs(m_root.string()) + u"/"; }
std::u16string ProgramFolder::Drivers() const { return Root() + u"drivers/"; }

std::u16string ProgramFolder::AddDriver(const std::string& fixtureFileOrPath) {
  std::filesystem::path source(fixtureFileOrPath);
  if (!source.is_absolute()) source = FixtureFile(fixtureFileOrPath);
  const std::filesystem::path target = m_root / "drivers" / source.filename();
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
  return nx::paths::FromOs(target.string());
}

void ProgramFolder::AddFile(const std::filesystem::path& source, const std::string& name) {
  std::filesystem::copy_file(source, m_root / name, std::filesystem::copy_options::overwrite_existing);
}

FixtureDriver::FixtureDriver(const std::u16string& path) : m_module(LoadLibrary(path.c_str())) {
  if (m_module == nullptr) throw std::runtime_error("fixture module not loaded");
}

FixtureDriver::~FixtureDriver() { FreeLibrary(m_module); }

std::string FixtureDriver::TakeCalls() {
  char buffer[4096];
  Export<void (*)(char*, int)>("FixtureTakeCalls")(buffer, sizeof buffer);
  return buffer;
}

void FixtureDriver::SetStartResult(int result) { Export<void (*)(int)>("FixtureSetStartResult")(result); }

void FixtureDriver::SetCreateContextThrows(bool throws) {
  Export<void (*)(bool)>("FixtureSetCreateContextThrows")(throws);
}

int FixtureDriver::Log(const WCHAR* text) { return Export<int (*)(const WCHAR*)>("FixtureLog")(text); }

}  // namespace nx::model::host::test
