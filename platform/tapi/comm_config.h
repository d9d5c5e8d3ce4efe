// The serial port handle of a connected modem call, as lineGetIDW hands it out: its
// configuration (line settings and what the modems negotiated) and its release.
#pragma once

#include "platform/win/types.h"

inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE MARKPARITY = 3;
inline constexpr BYTE SPACEPARITY = 4;
inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

inline constexpr DWORD PST_MODEM = 6;

// Negotiated modem options.
inline constexpr DWORD MDM_COMPRESSION = 0x1;
inline constexpr DWORD MDM_ERROR_CONTROL = 0x2;
inline constexpr DWORD MDM_FORCED_EC = 0x4;
inline constexpr DWORD MDM_FLOWCONTROL_HARD = 0x10;
inline constexpr DWORD MDM_FLOWCONTROL_SOFT = 0x20;

struct DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
};

// The provider data of a modem (48 bytes).
struct MODEMSETTINGS {
  DWORD dwActualSize;
  DWORD dwRequiredSize;
  DWORD dwDevSpecificOffset;
  DWORD dwDevSpecificSize;
  DWORD dwCallSetupFailTimer;
  DWORD dwInactivityTimeout;
  DWORD dwSpeakerVolume;
  DWORD dwSpeakerMode;
  DWORD dwPreferredModemOptions;
  DWORD dwNegotiatedModemOptions;
  DWORD dwNegotiatedDCERate;
  BYTE abVariablePortion[4];
};

// Provider data follows at dwProviderOffset (bytes from the start).
struct COMMCONFIG {
  DWORD dwSize;
  WORD wVersion;
  WORD wReserved;
  DCB dcb;
  DWORD dwProviderSubType;
  DWORD dwProviderOffset;
  DWORD dwProviderSize;
};

// With `config` null or *size too small: FALSE, ERROR_INSUFFICIENT_BUFFER (GetLastError)
// and the size needed in *size. A handle that is not a handed-out port: ERROR_INVALID_HANDLE.
BOOL GetCommConfig(HANDLE port, COMMCONFIG* config, DWORD* size);
// No port events are reported here; accepted for a handed-out port.
BOOL SetCommMask(HANDLE port, DWORD eventMask);
// Gives the handle back to the line provider; the port itself stays with the call.
BOOL CloseCommHandle(HANDLE port);
