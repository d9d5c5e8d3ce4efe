// The server's one telephony line manager: it finds the line devices that can carry
// data-modem calls, opens a line for a channel, dials, answers and hangs up, hands the
// connected call's serial port to the channel, reads and writes a line's device
// configuration, and reports every line state and event to the channel that owns the line
// and to the event log (source "TAPI Mgr.").
//
// One lock guards the manager and its lines. Channels that need the manager and their own
// modem lock take the manager's lock first (GetLock). Line messages arrive on the thread that
// called Initialize (its message queue must be served); their handlers take the same lock,
// and the channel notifications are made while it is held.
//
// A line is named by its permanent line ID; operations on an ID that is not in the list do
// nothing and report failure.
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CChannel;
class CModemConfig;

// A telephony error raised to the caller of GetDevConfig and ConfigDialog.
struct CTapiError {
  LONG code;
};

class CTapiManager {
 public:
  // Line states.
  enum : DWORD {
    kStateClosed = 1,
    kStateOpen = 3,
    kStateDialing = 11,
    kStateAnswering = 19,
    kStateConnected = 7,
    kStateCalling = 35,
    kStateBusy = 67,
    kStateHangingUp = 131,
    kStateDropping = 259,
    kStateClosePending = 513,
  };
  // Line events.
  enum : DWORD {
    kEventNone = 0,
    kEventClosed = 1,
    kEventOpened = 2,
    kEventConnected = 3,
    kEventEnded = 4,
    kEventDisconnected = 5,
    kEventNoAnswer = 6,
    kEventBusy = 7,
    kEventNoDialTone = 8,
    kEventOffering = 9,
    kEventDialing = 10,
    kEventBadAddress = 11,
    kEventLineFailed = 12,
    kEventRefused = 13,
  };
  // Answer modes.
  enum : LONG { kDialAndAnswer = 0, kDialOnly = 1, kAnswerOnly = 2 };
  static constexpr DWORD kNoLine = 0xFFFFFFFFu;
  // The port handle of a line that is not connected.
  static HANDLE NoPort() { return reinterpret_cast<HANDLE>(-1); }

  CTapiManager();
  // Closes every open line and shuts the telephony layer down.
  ~CTapiManager();
  CTapiManager(const CTapiManager&) = delete;
  CTapiManager& operator=(const CTapiManager&) = delete;

  // The manager the application owns, or null; Install returns the previous one.
  static CTapiManager* Instance();
  static CTapiManager* Install(CTapiManager* manager);

  // The manager's lock, for callers that hold it across several operations.
  CCriticalSection& GetLock() { return m_lock; }

  // Loads the state and event names (once), initialises the telephony layer on the calling
  // thread and enumerates the lines. 0, or the telephony error.
  LONG Initialize();
  // Closes every open line, shuts down and initialises again.
  LONG Reinitialize();

  DWORD GetLineCount();
  DWORD GetUsableLineCount();
  // Line ID of the record at an index below the count, else kNoLine.
  DWORD GetLineID(DWORD index);
  // Empty for an unknown line.
  CString GetLineName(DWORD lineID);
  int FindLineIndex(DWORD lineID);

  // Reads the line's device configuration into `config`; raises CTapiError.
  bool GetDevConfig(DWORD lineID, CModemConfig& config);
  // Writes the configuration's bytes to its line.
  bool SetDevConfig(const CModemConfig& config);
  // The device configuration dialog on `config`; raises CTapiError.
  void ConfigDialog(HWND window, DWORD lineID, CModemConfig& config);
  // The dialling properties dialog of the line.
  void TranslateDialog(HWND window, DWORD lineID);

  bool OpenLine(DWORD lineID, CChannel* channel);
  // Closes the line, dropping a call first.
  bool CloseLine(DWORD lineID);
  // For a channel that goes away: its lines close without telling it anything more.
  void ForgetChannel(CChannel* channel);
  // The serial port of the connected call, else NoPort().
  HANDLE GetCommHandle(DWORD lineID);
  // Modes 0, 1 and 2; others are refused.
  bool SetAnswerMode(DWORD lineID, LONG mode);
  bool MakeCall(DWORD lineID, const WCHAR* number);
  // Drops the call with event 4.
  bool HangUp(DWORD lineID);

  // Empty for values that are not a state (event 1..14).
  CString GetStateText(DWORD state);
  CString GetEventText(DWORD event);

  // The line's current state and last event (0 for an unknown line).
  DWORD GetLineState(DWORD lineID);
  DWORD GetLineEvent(DWORD lineID);

  // One line device, and the manager's working state; defined with its code.
  struct Line;
  struct Impl;

 private:
  CCriticalSection m_lock{nx::sync::LockLevel::kRecords};
  std::unique_ptr<Impl> m_impl;
};
