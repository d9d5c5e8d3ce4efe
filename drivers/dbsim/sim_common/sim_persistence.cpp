#include "drivers/dbsim/sim_common/sim_persistence.h"

#include <vector>

#include "drivers/dbsim/sim_common/item_state_file.h"
#include "drivers/dbsim/sim_common/module_text.h"
#include "drivers/dbsim/sim_common/sim_state_format.h"
#include "drivers/dbsim/sim_common/strings.h"

namespace nx::dbsim {

void LoadSimItemState(CDeviceSlots<CSimDevice>& devices, const CString& path, bool report, ItemStateLog& log) {
  std::vector<BYTE> bytes;
  const FileOutcome read = ReadStateFile(path, bytes);
  if (read.status == FileStatus::OpenFailed) {
    if (report) log.Log(strings::kLoadFailed, read.error);
    return;
  }
  if (read.status == FileStatus::TransferFailed) {
    log.Log(strings::kLoadFailed, read.error);
    return;
  }
  std::vector<SimStateRecord> records;
  switch (DecodeSimState(bytes, records)) {
    case SimStateDecode::Ok:
      break;
    case SimStateDecode::NewerVersion:
    case SimStateDecode::UnknownBlock:
      return;
    case SimStateDecode::Damaged:
      log.Log(strings::kLoadFailed, NoFileErrorText(path));
      return;
  }
  if (!ApplySimState(records, devices) && report) log.Log(strings::kLoadFailed, ModuleText(strings::kNoDeviceMemory));
}

void SaveSimItemState(const CDeviceSlots<CSimDevice>& devices, const CString& path, ItemStateLog& log) {
  const FileOutcome written = WriteStateFile(path, EncodeSimState(devices));
  if (written.status != FileStatus::Ok) log.Log(strings::kSaveFailed, written.error);
}

}  // namespace nx::dbsim
