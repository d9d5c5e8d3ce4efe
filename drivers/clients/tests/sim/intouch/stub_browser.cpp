// A tag browser program of the tests' own: it speaks the driver's side of the tag exchange
// (a shared-memory file and the events CLEARTOSEND, DATAREADY, DONE, BROWSERERROR of the
// user's and the server instance's scope) and answers each CLEARTOSEND with the next step of
// the plan file that the environment value NX_STUB_BROWSER_PLAN names, one step a line:
//
//   R <type code> <name><TAB><description>   a record
//   BAD                                      a record whose name count is out of range (the end)
//   DONE | ERROR                             the end, or the browser's error
//   SILENT                                   no answer at all (the program ends)
//   PAUSE <ms>                               a pause before the next step's answer
//
// After the last step it answers DONE. While it runs it holds the scope's browser lock file.
// It writes its arguments, one a line, to the file NX_STUB_BROWSER_ARGS names, when set.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sync/named_objects.h"
#include "platform/sync/shared_memory_file.h"
#include "platform/text/utf.h"

namespace {

using nx::sync::CSharedMemoryFile;
using nx::sync::NamedEvent;

constexpr DWORD kWaitMs = 10000;

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& bytes, const std::u16string& text) {
  Put32(bytes, static_cast<std::uint32_t>(text.size()));
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::string args = Env("NX_STUB_BROWSER_ARGS"); !args.empty()) {
    std::ofstream out(args);
    for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
  }
  nx::sync::NamedObjectScope scope;
  if (const std::string instance = Env("NX_SERVER_INSTANCE"); !instance.empty()) {
    scope.instance = nx::text::Utf8ToUtf16(instance);
  }
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  const std::string lockPath =
      (runtime.empty() ? std::string("/tmp") : runtime) + *nx::sync::SystemObjectName(scope, u"itbrowser.lock");
  const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) return 2;

  auto clear = NamedEvent::Open(scope, u"__!ValdoraitclientDriver_CLEARTOSEND!__", false, false);
  auto ready = NamedEvent::Open(scope, u"__!ValdoraitclientDriver_DATAREADY!__", false, false);
  auto done = NamedEvent::Open(scope, u"__!ValdoraitclientDriver_DONE!__", false, false);
  auto error = NamedEvent::Open(scope, u"__!ValdoraitclientDriver_BROWSERERROR!__", false, false);
  if (!clear || !ready || !done || !error) return 3;
  std::unique_ptr<CSharedMemoryFile> file;
  try {
    file = std::make_unique<CSharedMemoryFile>(scope, u"__!ValdoraitclientDriver_SMFILE!__", 4096);
  } catch (...) {
    return 4;
  }

  std::ifstream plan(Env("NX_STUB_BROWSER_PLAN"));
  std::string line;
  for (;;) {
    if (!clear->Wait(kWaitMs)) return 5;
    if (!std::getline(plan, line) || line == "DONE") {
      done->Set();
      break;
    }
    if (line == "ERROR") {
      error->Set();
      break;
    }
    if (line == "SILENT") break;
    if (line.rfind("PAUSE ", 0) == 0) {
      usleep(static_cast<useconds_t>(std::stoi(line.substr(6))) * 1000);
      if (!std::getline(plan, line)) line = "DONE";
      if (line == "DONE") {
        done->Set();
        break;
      }
    }
    std::vector<std::uint8_t> bytes;
    if (line == "BAD") {
      Put32(bytes, 70000);
    } else {
      std::istringstream step(line.substr(2));
      int code = 0;
      step >> code;
      step.get();
      std::string rest;
      std::getline(step, rest);
      const std::size_t tab = rest.find('\t');
      PutText(bytes, nx::text::Utf8ToUtf16(rest.substr(0, tab)));
      PutText(bytes, nx::text::Utf8ToUtf16(tab == std::string::npos ? std::string() : rest.substr(tab + 1)));
      bytes.push_back(static_cast<std::uint8_t>(code));
      bytes.push_back(static_cast<std::uint8_t>(code >> 8));
    }
    file->Rewind();
    if (!file->Write(bytes.data(), bytes.size())) return 6;
    ready->Set();
    // A driver that got a bad record asks for no more.
    if (line == "BAD") break;
  }
  // The lock goes first, so that the driver may start the next browser at once; the file stays
  // a little while for the driver to read the last record.
  close(lock);
  usleep(200 * 1000);
  return 0;
}
