/*
 * Loads the wrapper, looks up its exports and opens the ADS port in the constructor, then forwards
 * calls through the stored function pointers. The outcome is kept twice: m_loaded decides whether
 * calls go through, and m_status only waits to be logged.
 */
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"

#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"

namespace nx::adsdrv {

CAdsLibrary::CAdsLibrary(std::u16string_view folder) {
  m_status = Bind(folder);
  m_loaded = m_status == Status::Bound;
  if (!m_loaded) {
    // Cleared before the wrapper is freed, so that no pointer into unloaded code remains.
    m_entries = {};
    Free();
  }
}

CAdsLibrary::~CAdsLibrary() {
  // Must come before Free, since the function lives in the wrapper. A failed binding has no open
  // port to close.
  if (IsLoaded()) m_entries.portClose();
  m_entries = {};
  m_loaded = false;
  Free();
}

CAdsLibrary::Status CAdsLibrary::Bind(std::u16string_view folder) {
  if (!Load(paths::Join(folder, kWrapperFileName).c_str())) return Status::LoadFailed;
  EntryPoints& e = m_entries;
  // The lookups stop at the first export not found. The port is opened only once all six are
  // there, so no failure leaves it open.
  const bool bound = GetProc("TCADSPORTOPEN", e.portOpen) && GetProc("TCADSPORTCLOSE", e.portClose) &&
                     GetProc("TCADSSYNCREADREQ", e.read) && GetProc("TCADSSYNCWRITEREQ", e.write) &&
                     GetProc("TCADSSYNCREADWRITEREQ", e.readWrite) && GetProc("TCADSSYNCSETTIMEOUTQ", e.setTimeout);
  if (!bound) return Status::ExportMissing;
  // The port number is not kept: every call names its target by the AMS address alone.
  if (e.portOpen() == 0) return Status::PortOpenFailed;
  return Status::Bound;
}

void CAdsLibrary::ReportLoadResult() {
  switch (m_status) {
    case Status::Bound:
      break;
    case Status::LoadFailed:
      FwLogMessage(strings::kUnableToLoad, kWrapperFileName);
      break;
    case Status::ExportMissing:
      FwLogMessage(strings::kUnableToImport, kWrapperFileName);
      break;
    case Status::PortOpenFailed:
      FwLogMessage(strings::kPortOpenFailed, 0);
      break;
  }
  // Makes a second call log nothing. Calls still fail with kNotLoaded after a failed binding,
  // because IsLoaded looks at m_loaded and not at this status.
  m_status = Status::Bound;
}

LONG CAdsLibrary::Read(void* address, ULONG group, ULONG offset, ULONG length, void* data) const {
  return IsLoaded() ? m_entries.read(address, group, offset, length, data) : kNotLoaded;
}

LONG CAdsLibrary::Write(void* address, ULONG group, ULONG offset, ULONG length, void* data) const {
  return IsLoaded() ? m_entries.write(address, group, offset, length, data) : kNotLoaded;
}

LONG CAdsLibrary::ReadWrite(void* address, ULONG group, ULONG offset, ULONG readLength, void* readData,
                            ULONG writeLength, void* writeData) const {
  return IsLoaded() ? m_entries.readWrite(address, group, offset, readLength, readData, writeLength, writeData)
                    : kNotLoaded;
}

LONG CAdsLibrary::SetTimeout(LONG milliseconds) const {
  return IsLoaded() ? m_entries.setTimeout(milliseconds) : kNotLoaded;
}

}  // namespace nx::adsdrv
