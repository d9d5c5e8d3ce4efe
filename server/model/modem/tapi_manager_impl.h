// The line manager's working state and its steps, shared by the files that implement it.
// Every function here runs under the manager's lock.
#pragma once

#include <algorithm>
#include <atomic>
#include <vector>

#include "common/contract/channel.h"
#include "platform/tapi/tapi.h"
#include "server/model/modem/tapi_manager.h"
#include "server/model/modem/tapi_manager_texts.h"

struct CTapiManager::Line {
  DWORD state = kStateClosed;
  LONG answerMode = kDialAndAnswer;
  CChannel* channel = nullptr;
  CString name;
  DWORD lineID = kNoLine;
  DWORD apiVersion = 0;
  DWORD deviceID = kNoLine;
  HLINE line = 0;
  HCALL call = 0;
  HANDLE port = NoPort();
  DWORD event = kEventNone;
  bool problemReported = false;
};

struct CTapiManager::Impl {
  HLINEAPP app = 0;
  DWORD lineCount = 0;
  DWORD usableCount = 0;
  std::vector<Line> lines;
  std::vector<CString> stateNames;
  std::vector<CString> eventNames;
  bool textsLoaded = false;

  // The manager whose lines the line messages are for (one per process).
  static std::atomic<CTapiManager*> s_initialized;
  static void LineCallback(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                           DWORD_PTR param3);

  // tapi_manager.cpp
  void LoadTexts();
  LONG Initialize(CTapiManager& owner);
  void EnumerateLine(Line& line);
  void Shutdown();
  Line* Find(DWORD lineID);
  void SetState(Line& line, DWORD state);
  void SetEvent(Line& line, DWORD event);
  template <typename Notification>
  static void Notify(Line& line, Notification notification) {
    if (line.channel == nullptr) return;
    try {
      notification(*line.channel);
    } catch (...) {
      // A channel's failure stays with the channel.
    }
  }

  // tapi_manager_calls.cpp
  bool Open(Line& line, CChannel* channel);
  bool Close(Line& line);
  // Drops the call, with the event when not kEventNone.
  bool Drop(Line& line, DWORD event);
  void ClosedHere(Line& line);
  bool MakeCall(Line& line, const WCHAR* number);

  // tapi_manager_events.cpp
  void OnLineMessage(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                     DWORD_PTR param3, CTapiManager& owner);
  void OnCallState(Line& line, HCALL call, DWORD callState, DWORD mode, DWORD privilege);
  void OnReply(Line& line, LONG result);
  void OnOffering(Line& line, HCALL call, DWORD privilege);
  void OnConnected(Line& line);
  void OnDisconnected(Line& line, DWORD mode);
  void OnLineClosed(Line& line);
  void LogPortReport(HANDLE port);
};

namespace nx::model {

inline constexpr const WCHAR* kDataModemClass = u"comm/datamodem";

// A zero-filled, aligned buffer for a variable-size structure of `size` bytes (never less
// than its fixed part), with its total size set.
template <typename T>
class VariableStructure {
 public:
  explicit VariableStructure(DWORD size) : m_words((std::max<DWORD>(size, sizeof(T)) + 3) / 4) {
    Get()->dwTotalSize = size;
  }
  T* Get() { return reinterpret_cast<T*>(m_words.data()); }
  const T* Get() const { return reinterpret_cast<const T*>(m_words.data()); }
  const BYTE* Bytes() const { return reinterpret_cast<const BYTE*>(m_words.data()); }

 private:
  std::vector<DWORD> m_words;
};

// The manager's event log: the text of the ID formatted with the arguments (cut to 512
// characters), with the ID's event type; a built text is information.
void LogTapiMessage(UINT messageId, ...);
void LogTapiText(const CString& text);
}  // namespace nx::model
