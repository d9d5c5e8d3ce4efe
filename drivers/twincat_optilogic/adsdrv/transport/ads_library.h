// The driver's one binding of the ADS library, through the wrapper "adswrap.edl" in the
// driver's own folder: six exports bound by name, then the ADS port opened. A failed binding
// (no wrapper, a missing export, a port that does not open) frees the wrapper and lasts until
// the driver is stopped and started again; every call then fails with kNotLoaded. The calls
// run without a lock of their own: the binding changes only in the driver's start and stop,
// when no device thread runs; the library's calls are made from several threads at once.
#pragma once

#include <string_view>

#include "common/contract/ads_api.h"
#include "drivers/vallib_3/extension_dll.h"
#include "platform/win/types.h"

namespace nx::adsdrv {

inline constexpr const WCHAR* kWrapperFileName = u"adswrap.edl";
// The driver's failure code of a call made while the library is not bound.
inline constexpr LONG kNotLoaded = -8;

class CAdsLibrary : public CExtensionDll {
 public:
  enum class Status : std::uint8_t { Bound, LoadFailed, ExportMissing, PortOpenFailed };

  // Binds the wrapper in `folder` (ending with '/').
  explicit CAdsLibrary(std::u16string_view folder);
  // Closes the ADS port when bound, then frees the wrapper.
  ~CAdsLibrary();
  CAdsLibrary(const CAdsLibrary&) = delete;
  CAdsLibrary& operator=(const CAdsLibrary&) = delete;

  // Logs the binding problem once (1500, 1501 or 1502), then forgets it.
  void ReportLoadResult();
  bool IsLoaded() const { return m_loaded && CExtensionDll::IsLoaded(); }
  Status status() const { return m_status; }

  // The bound functions' results unchanged (0 or an ADS error code), or kNotLoaded.
  LONG Read(void* address, ULONG group, ULONG offset, ULONG length, void* data) const;
  LONG Write(void* address, ULONG group, ULONG offset, ULONG length, void* data) const;
  LONG ReadWrite(void* address, ULONG group, ULONG offset, ULONG readLength, void* readData, ULONG writeLength,
                 void* writeData) const;
  // Acts on the whole process: the time-out last set by any channel applies to all.
  LONG SetTimeout(LONG milliseconds) const;

 private:
  struct EntryPoints {
    ::ads::PortOpenFunction portOpen = nullptr;
    ::ads::PortCloseFunction portClose = nullptr;
    ::ads::SyncReadReqFunction read = nullptr;
    ::ads::SyncWriteReqFunction write = nullptr;
    ::ads::SyncReadWriteReqFunction readWrite = nullptr;
    ::ads::SyncSetTimeoutFunction setTimeout = nullptr;
  };

  Status Bind(std::u16string_view folder);

  bool m_loaded = false;
  Status m_status = Status::Bound;
  EntryPoints m_entries;
};

}  // namespace nx::adsdrv
