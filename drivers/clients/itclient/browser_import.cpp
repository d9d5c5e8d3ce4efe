/*
 * Runs the tag browser as a separate program and takes its records one by one out of shared
 * memory. Run claims the exchange, creates the events and the file, starts the browser and then
 * loops: it signals that it is ready, waits for one of three answers, and on data decodes the
 * record and hands it to the target. The decoding goes through a read callback, so it doesn't
 * depend on the shared file. The events and the file must exist before the browser starts, since
 * both sides find them by name.
 */
#include "drivers/clients/itclient/browser_import.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "drivers/clients/itclient/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/sync/shared_memory_file.h"
#include "platform/text/utf.h"
#include "platform/ui/shell_execute.h"

namespace nx::itclient {
namespace {

using nx::sync::NamedEvent;
using nx::sync::NamedOpen;

// How long each wait for the browser's answer polls its other two events.
constexpr DWORD kPollMs = 10;

// Puts the count together byte by byte, so the result doesn't depend on the machine's byte order:
// the bytes 05 01 00 00 give 5 + 256 = 261. The limit is checked here, before ReadText sizes a
// buffer by the count.
bool ReadCount(const std::function<bool(void*, std::size_t)>& read, std::uint32_t& count) {
  std::uint8_t bytes[4];
  if (!read(bytes, sizeof bytes)) return false;
  count = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return count <= kMaxRecordText;
}

bool ReadText(const std::function<bool(void*, std::size_t)>& read, std::u16string& text) {
  std::uint32_t count = 0;
  if (!ReadCount(read, count)) return false;
  // Two bytes for each UTF-16 unit. The count is at most 65535, so the buffer stays below 128 KB.
  std::vector<std::uint8_t> bytes(std::size_t{count} * 2);
  // An empty text has no bytes to read, so the callback isn't asked for any.
  if (count > 0 && !read(bytes.data(), bytes.size())) return false;
  text.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return true;
}

// Whether a browser holds the scope's lock file now.
bool BrowserRunning(const nx::sync::NamedObjectScope& scope) {
  // Opened without O_CREAT: when the file can't be opened, the answer is that no browser is
  // running.
  const int fd = open(BrowserLockPath(scope).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // The attempt doesn't block. EWOULDBLOCK means that someone else holds the lock, while other
  // errors don't count as held. If the attempt succeeds, this probe owns the lock itself until the
  // close below gives it back.
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

// How one wait for the browser ended; kSilent means that no event came before the deadline.
enum class Answer { kData, kDone, kError, kSilent };

// The module's one exchange: held by the import that runs it.
std::atomic<bool> g_exchangeInUse{false};

class ExchangeClaim {
 public:
  // The atomic exchange sets the flag and returns its former value, so of several threads just the
  // one that saw false holds the claim.
  ExchangeClaim() : m_held(!g_exchangeInUse.exchange(true)) {}
  ~ExchangeClaim() {
    // A claim that was refused must leave the flag alone, or it would release the exchange under
    // the import that is running.
    if (m_held) g_exchangeInUse = false;
  }
  ExchangeClaim(const ExchangeClaim&) = delete;
  ExchangeClaim& operator=(const ExchangeClaim&) = delete;
  bool Held() const { return m_held; }

 private:
  const bool m_held;
};

}  // namespace

std::optional<BrowserRecord> ReadBrowserRecord(const std::function<bool(void*, std::size_t)>& read) {
  BrowserRecord record;
  if (!ReadText(read, record.name) || !ReadText(read, record.description)) return std::nullopt;
  std::uint8_t code[2];
  if (!read(code, sizeof code)) return std::nullopt;
  // The two bytes are joined as an int and then narrowed to keep the sign: FF FF reads as -1.
  record.typeCode = static_cast<std::int16_t>(code[0] | code[1] << 8);
  return record;
}

// Several codes share one result: 202, 209 and 224 all give Boolean with access 1. The codes 201,
// 203, 205 and 207 give the same four types with access 0.
std::optional<TagKind> KindOfTypeCode(std::int16_t code) {
  switch (code) {
    case 201:
      return TagKind{DATATYPE_BOOLEAN, 0};
    case 202:
    case 209:
    case 224:
      return TagKind{DATATYPE_BOOLEAN, 1};
    case 203:
      return TagKind{DATATYPE_LONG, 0};
    case 204:
    case 211:
      return TagKind{DATATYPE_LONG, 1};
    case 205:
      return TagKind{DATATYPE_FLOAT, 0};
    case 206:
    case 213:
    case 225:
      return TagKind{DATATYPE_FLOAT, 1};
    case 207:
      return TagKind{DATATYPE_STRING, 0};
    case 208:
    case 215:
    case 226:
      return TagKind{DATATYPE_STRING, 1};
    default:
      return std::nullopt;
  }
}

nx::sync::NamedObjectScope BrowserScope() {
  nx::sync::NamedObjectScope scope;
  // An empty variable counts as unset and leaves the scope's own default instance.
  if (const char* instance = std::getenv("NX_SERVER_INSTANCE"); instance != nullptr && *instance != '\0') {
    scope.instance = nx::text::Utf8ToUtf16(instance);
  }
  return scope;
}

std::string BrowserLockPath(const nx::sync::NamedObjectScope& scope) {
  const std::optional<std::string> name = nx::sync::SystemObjectName(scope, u"itbrowser.lock");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
  // The name is appended with no separator, so it needs its own leading '/', as the fallback name
  // has.
  return folder + (name ? *name : std::string("/nx.itbrowser.lock"));
}

std::u16string BrowserProgram() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  std::u16string_view driverFolder = nx::paths::Folder(module);
  // The folder ends with '/', and without removing it the next Folder call would return the same
  // folder. For "/opt/nx/drivers/a.so" the steps are "/opt/nx/drivers/", "/opt/nx/drivers",
  // "/opt/nx/", and the result is "/opt/nx/Utilities/itbrowser".
  if (!driverFolder.empty()) driverFolder.remove_suffix(1);
  return nx::paths::Join(nx::paths::Folder(driverFolder), u"Utilities/itbrowser");
}

CBrowserTagImporter::CBrowserTagImporter(std::u16string program, nx::sync::NamedObjectScope scope)
    : m_program(std::move(program)), m_scope(std::move(scope)) {}

CBrowserTagImporter::~CBrowserTagImporter() {
  for (NamedEvent* event : {m_clearToSend.get(), m_dataReady.get(), m_done.get(), m_browserError.get()}) {
    // The pointers are null when Run never got as far as creating the events, or when creating one
    // failed.
    if (event != nullptr) event->Unlink();
  }
}

void CBrowserTagImporter::Run(const std::u16string& folder, ImportTarget& target) {
  // Cleared so that the codes logged below don't carry an error from before this run.
  errno = 0;
  // A running browser's exchange is left alone, and so is another channel's that is starting
  // its browser.
  ExchangeClaim claim;
  // The claim covers imports within this process; the lock file covers browsers started by others.
  if (!claim.Held() || BrowserRunning(m_scope)) {
    FwLogMessage(strings::kImportFailed, kBrowserRunningError);
    return;
  }
  m_clearToSend = NamedEvent::Open(m_scope, kClearToSendName, false, false, NamedOpen::kReplace);
  m_dataReady = NamedEvent::Open(m_scope, kDataReadyName, false, false, NamedOpen::kReplace);
  m_done = NamedEvent::Open(m_scope, kDoneName, false, false, NamedOpen::kReplace);
  m_browserError = NamedEvent::Open(m_scope, kBrowserErrorName, false, false, NamedOpen::kReplace);
  if (!m_clearToSend || !m_dataReady || !m_done || !m_browserError) {
    FwLogMessage(strings::kImportFailed, errno);
    return;
  }
  // Declared outside the try block because the mapping has to last through the whole exchange
  // loop.
  std::unique_ptr<nx::sync::CSharedMemoryFile> file;
  try {
    file =
        std::make_unique<nx::sync::CSharedMemoryFile>(m_scope, kExchangeFileName, kExchangeStep, NamedOpen::kReplace);
  } catch (const std::bad_alloc&) {
    FwLogMessage(strings::kImportFailed, errno);
    return;
  }
  std::vector<std::string> argv{nx::paths::ToOs(m_program)};
  // Without a folder the argument is left out altogether, so "-Auto" then comes right after the
  // program.
  if (!folder.empty()) argv.push_back(nx::text::Utf16ToUtf8(folder));
  argv.emplace_back("-Auto");
  if (!nx::ui::LaunchProgram(argv)) {
    FwLogMessage(strings::kImportFailed, errno);
    return;
  }
  for (;;) {
    // Each round asks for exactly one record. The browser may overwrite the file after this
    // signal, so the previous record must be fully decoded by now, which it is because
    // ReadBrowserRecord copies it out.
    m_clearToSend->Set();
    Answer answer = Answer::kSilent;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    while (answer == Answer::kSilent && std::chrono::steady_clock::now() < deadline) {
      // Data is looked at first and takes up the 10 ms of each pass, while the other two events
      // are just polled. The deadline of 5000 ms starts anew for every record, so a long import
      // isn't cut off as long as the browser keeps answering.
      if (m_dataReady->Wait(kPollMs)) {
        answer = Answer::kData;
      } else if (m_browserError->Wait(0)) {
        answer = Answer::kError;
      } else if (m_done->Wait(0)) {
        answer = Answer::kDone;
      }
    }
    if (answer == Answer::kError) FwLogMessage(strings::kBrowserError);
    if (answer == Answer::kSilent) FwLogMessage(strings::kImportFailed, kTimeoutError);
    // Done, error and silence all end the run here; just the last two have logged something.
    if (answer != Answer::kData) return;
    // Each record is written at the same place, so the cursor has to go back from the end of the
    // one before.
    file->ResetCursor();
    const std::optional<BrowserRecord> record =
        ReadBrowserRecord([&](void* destination, std::size_t count) { return file->Read(destination, count); });
    if (!record) return;
    // A code without a known kind is passed on as an empty optional, and the record still goes to
    // the target.
    target.Add(record->name, record->description, KindOfTypeCode(record->typeCode));
  }
}

}  // namespace nx::itclient
