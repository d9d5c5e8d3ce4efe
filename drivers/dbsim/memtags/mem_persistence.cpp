#include "drivers/dbsim/memtags/mem_persistence.h"

#include <vector>

#include "drivers/dbsim/memtags/mem_state_format.h"
#include "drivers/dbsim/memtags/strings.h"
#include "drivers/dbsim/sim_common/item_state_file.h"
#include "drivers/dbsim/sim_common/module_text.h"
#include "drivers/dbsim/sim_common/strings.h"

namespace memtags {
namespace {

void LogReason(sim::ItemStateLog& log, UINT reason) { log.Log(sim::strings::kLoadFailed, sim::ModuleText(reason)); }

}  // namespace

bool LoadMemItemState(sim::CDeviceSlots<CMemDevice>& devices, const CString& path, bool report,
                      sim::ItemStateLog& log) {
  std::vector<BYTE> bytes;
  const sim::FileOutcome read = sim::ReadStateFile(path, bytes);
  if (read.status == sim::FileStatus::OpenFailed) {
    if (report) log.Log(sim::strings::kLoadFailed, read.error);
    return false;
  }
  if (read.status == sim::FileStatus::TransferFailed) {
    LogReason(log, strings::kNotLoadedReason);
    return false;
  }
  std::vector<MemStateRecord> records;
  switch (DecodeMemState(bytes, records)) {
    case MemStateDecode::Ok:
      break;
    case MemStateDecode::CrcMismatch:
      LogReason(log, strings::kCrcFailedReason);
      return false;
    case MemStateDecode::Damaged:
      LogReason(log, strings::kNotLoadedReason);
      return false;
    case MemStateDecode::TooShort:
    case MemStateDecode::OtherVersion:
    case MemStateDecode::UnknownBlock:
      return false;
  }
  if (ApplyMemState(records, devices)) return true;
  if (report) LogReason(log, sim::strings::kNoDeviceMemory);
  return false;
}

void SaveMemItemState(const sim::CDeviceSlots<CMemDevice>& devices, const CString& path, sim::ItemStateLog& log) {
  const sim::FileOutcome written = sim::WriteStateFile(path, EncodeMemState(devices));
  if (written.status != sim::FileStatus::Ok) log.Log(sim::strings::kSaveFailed, written.error);
}

void CMemItemStore::Load(const CString& path, bool report) {
  if (LoadMemItemState(m_devices, path, report, m_log)) {
    m_log.Log(strings::kRestored);
    return;
  }
  m_log.Log(sim::strings::kLoadFailed, sim::ModuleText(strings::kClearedReason));
  m_devices.ForEach([&](int, CMemDevice& device) { device.Clear(m_devices.InitStrings()); });
}

}  // namespace memtags
