// IExternalConfiguration: the interface through which an external configuration client
// configures the server's channels and devices without the server's main window. After
// IUnknown's three operations come these eighteen, in this slot order.
//
// Strings and arrays handed out are allocated with CoTaskMemAlloc; the caller frees them
// (each string of an array, then the array) with CoTaskMemFree.
#pragma once

#include "platform/com/unknown.h"
#include "platform/win/types.h"

// {BA1D2C01-B061-4A81-96DD-319C73A34B24}
inline constexpr IID IID_IExternalConfiguration{
    0xBA1D2C01, 0xB061, 0x4A81, {0x96, 0xDD, 0x31, 0x9C, 0x73, 0xA3, 0x4B, 0x24}};

// One driver as GetDrivers describes it. The record of the 32-bit interface is 140 bytes
// with a 4-byte name pointer; in this 64-bit build the name pointer takes 8 bytes, so the
// record is 144 bytes:
//     0 name pointer (8)   8 interface type (4)   12 Windows CE support (4)
//    16 reserved, zeros (128)
struct ExternalDriverRecord {
  LPWSTR name;               // the driver's name (task memory)
  DWORD interfaceType;       // 2 serial (the framework's port), 3 Ethernet, ...
  DWORD windowsCeSupported;  // nonzero when the driver has a Windows CE build
  BYTE reserved[128];
};
static_assert(sizeof(ExternalDriverRecord) == 144 && offsetof(ExternalDriverRecord, interfaceType) == 8 &&
              offsetof(ExternalDriverRecord, windowsCeSupported) == 12 &&
              offsetof(ExternalDriverRecord, reserved) == 16);

struct IExternalConfiguration : IUnknown {
  // Runs the new-channel wizard for the driver; the new channel's name (S_FALSE: none).
  virtual HRESULT AddChannel(HWND window, LPCWSTR driverName, LPWSTR* channelName) = 0;
  // Runs the channel's property sheet; a name the sheet changed replaces *channelName.
  virtual HRESULT EditChannel(HWND window, LPWSTR* channelName) = 0;
  virtual HRESULT DeleteChannel(LPCWSTR channelName) = 0;
  virtual HRESULT RenameChannel(LPCWSTR channelName, LPCWSTR newName) = 0;
  // Runs the new-device wizard on the channel; the new device's name (S_FALSE: none).
  virtual HRESULT AddDevice(HWND window, LPCWSTR channelName, LPWSTR* deviceName) = 0;
  // Runs the device's property sheet; a name the sheet changed replaces *deviceName.
  virtual HRESULT EditDevice(HWND window, LPCWSTR channelName, LPWSTR* deviceName) = 0;
  virtual HRESULT DeleteDevice(LPCWSTR channelName, LPCWSTR deviceName) = 0;
  virtual HRESULT RenameDevice(LPCWSTR channelName, LPCWSTR deviceName, LPCWSTR newName) = 0;
  // The server's drivers, in the order it found them (S_FALSE: none).
  virtual HRESULT GetDrivers(DWORD* count, ExternalDriverRecord** drivers) = 0;
  // The channels' names in table order (S_FALSE: none).
  virtual HRESULT GetChannelNames(DWORD* count, LPWSTR** names) = 0;
  // The names of the channel's devices (S_FALSE: none; E_INVALIDARG: no such channel).
  virtual HRESULT GetDeviceNames(LPCWSTR channelName, DWORD* count, LPWSTR** names) = 0;
  // Runs the server's settings dialog.
  virtual HRESULT ShowSettings(HWND window) = 0;
  // Runs the device's address hint dialog; the chosen address (S_FALSE: none chosen).
  virtual HRESULT BrowseAddressHints(HWND window, LPCWSTR channelName, LPCWSTR deviceName, LPWSTR* address) = 0;
  virtual HRESULT RebuildAllDevices() = 0;
  // Adds a channel, or a device of the channel, described by an XML fragment in the
  // project file's form.
  virtual HRESULT AddChannelXml(LPCWSTR xml) = 0;
  virtual HRESULT AddDeviceXml(LPCWSTR channelName, LPCWSTR xml) = 0;
  // Writes an XML copy of the project's channels ("name.xml" for a path without it).
  virtual HRESULT SaveXmlCopy(LPCWSTR path) = 0;
  virtual HRESULT RebuildDevice(LPCWSTR channelName, LPCWSTR deviceName) = 0;

 protected:
  ~IExternalConfiguration() = default;
};
