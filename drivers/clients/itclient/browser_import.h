// The import of an InTouch project's tags through the tag browser program: the driver starts
// the browser ("Utilities/itbrowser" in the folder above the driver's, with the project folder
// and "-Auto") and takes one record after another from a shared-memory file, paced by four
// named events: the driver sets CLEARTOSEND, the browser answers with DATAREADY (a record at
// offset 4), DONE (no more) or BROWSERERROR within kAnswerMs.
//
// The file and the events carry the user and the server instance in their names and are open
// to their owner only, so another user's or instance's program cannot open the exchange. A
// running browser holds the lock file of the scope; while one does, or while another channel
// of the module runs the exchange, no import starts.
//
// Record: the tag name's character count (32-bit, 0 to 65535) and its UTF-16 units, the
// description's count and units, the InTouch type code (signed 16-bit); little-endian.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drivers/clients/itclient/import.h"
#include "platform/sync/named_objects.h"

namespace nx::itclient {

inline constexpr const char16_t* kExchangeFileName = u"__!ValdoraitclientDriver_SMFILE!__";
inline constexpr const char16_t* kClearToSendName = u"__!ValdoraitclientDriver_CLEARTOSEND!__";
inline constexpr const char16_t* kDataReadyName = u"__!ValdoraitclientDriver_DATAREADY!__";
inline constexpr const char16_t* kDoneName = u"__!ValdoraitclientDriver_DONE!__";
inline constexpr const char16_t* kBrowserErrorName = u"__!ValdoraitclientDriver_BROWSERERROR!__";
inline constexpr std::size_t kExchangeStep = 4096;
inline constexpr DWORD kAnswerMs = 5000;
inline constexpr std::size_t kMaxRecordText = 65535;
// The system error codes the import reports when the browser does not answer in time, and
// when one is running already.
inline constexpr int kTimeoutError = 1460;
inline constexpr int kBrowserRunningError = 183;

struct BrowserRecord {
  std::u16string name;
  std::u16string description;
  std::int16_t typeCode = 0;
};

// Reads a record through `read` (which copies bytes from the cursor and is false past the
// end of what there is); none when a count is out of range or the bytes end first.
std::optional<BrowserRecord> ReadBrowserRecord(const std::function<bool(void*, std::size_t)>& read);

// The data type and access of a browser's type code; none for an unknown code.
std::optional<TagKind> KindOfTypeCode(std::int16_t code);

// The scope of the exchange: the user's, and the server instance of the environment value
// NX_SERVER_INSTANCE ("default" without it), which the browser inherits.
nx::sync::NamedObjectScope BrowserScope();
// The lock file a running browser holds.
std::string BrowserLockPath(const nx::sync::NamedObjectScope& scope);
// The browser program beside the driver's folder.
std::u16string BrowserProgram();

class CBrowserTagImporter {
 public:
  CBrowserTagImporter(std::u16string program, nx::sync::NamedObjectScope scope);
  ~CBrowserTagImporter();
  CBrowserTagImporter(const CBrowserTagImporter&) = delete;
  CBrowserTagImporter& operator=(const CBrowserTagImporter&) = delete;

  // Imports the tags of the project in `folder` (empty: the current InTouch application). The
  // events are made for the run and unlinked when the importer goes.
  void Run(const std::u16string& folder, ImportTarget& target);

 private:
  const std::u16string m_program;
  const nx::sync::NamedObjectScope m_scope;
  std::unique_ptr<nx::sync::NamedEvent> m_clearToSend;
  std::unique_ptr<nx::sync::NamedEvent> m_dataReady;
  std::unique_ptr<nx::sync::NamedEvent> m_done;
  std::unique_ptr<nx::sync::NamedEvent> m_browserError;
};

}  // namespace nx::itclient
