// CTapiManager: a line's device configuration, kept by the channel as a CModemConfig that holds
// the whole variable string the telephony layer gave, and the two line dialogs.
#include <algorithm>
#include <optional>

#include "common/contract/modem_config.h"
#include "platform/bytes/byte_reader.h"
#include "server/model/modem/tapi_manager_impl.h"
#include "server/model/records/section_lock.h"

using nx::model::kDataModemClass;
using nx::model::LogTapiMessage;
using nx::model::SectionLock;
using nx::model::VariableStructure;
namespace text = nx::model::tapi_text;

namespace {

// Reads, applies and edits a line's device configuration, moving it between the telephony API's
// variable string and a CModemConfig. Reading and editing end in Store, which copies the filled
// part of the string into the configuration; applying and editing begin with StringPartOf, which
// finds the data inside it. The configuration methods and the translate dialog take the manager's
// lock first and look the line up by ID, and an unknown line ends them there.
constexpr DWORD kDialogReserve = 256;

struct StringPart {
  const BYTE* bytes = nullptr;
  DWORD size = 0;
};

// The data of the variable string that a configuration holds, when it lies inside it.
std::optional<StringPart> StringPartOf(const CModemConfig& config) {
  // A VARSTRING starts with six DWORDs, the last two being the data's size and its offset from the
  // start; a configuration shorter than these 24 bytes gives nothing.
  nx::bytes::ByteReader reader(config.GetVarString(), config.GetSize());
  DWORD header[6];
  for (DWORD& field : header) {
    if (!reader.u32le(field)) return std::nullopt;
  }
  const DWORD size = header[4];
  const DWORD offset = header[5];
  // Comparing the size with what is left after the offset avoids a sum that could wrap. With 100
  // bytes held and offset 24, a size of 76 passes and 77 does not.
  if (offset < sizeof(VARSTRING) || offset > config.GetSize() || size > config.GetSize() - offset) return std::nullopt;
  return StringPart{config.GetVarString() + offset, size};
}

// Keeps the part of the variable string that was filled in.
void Store(CModemConfig& config, DWORD lineID, const VariableStructure<VARSTRING>& var) {
  // A used size outside the buffer is pulled back to between the fixed part and the total size.
  const DWORD used = std::clamp<DWORD>(var.Get()->dwUsedSize, sizeof(VARSTRING), var.Get()->dwTotalSize);
  config.SetConfig(lineID, used, var.Bytes());
}

}  // namespace

bool CTapiManager::GetDevConfig(DWORD lineID, CModemConfig& config) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  if (line == nullptr) return false;
  VariableStructure<VARSTRING> var(sizeof(VARSTRING));
  // The first call has room for the fixed part only and serves to learn dwNeededSize, so a
  // too-small answer is expected.
  LONG result = lineGetDevConfigW(line->deviceID, var.Get(), kDataModemClass);
  if (result != 0 && result != LINEERR_STRUCTURETOOSMALL) throw CTapiError{result};
  var = VariableStructure<VARSTRING>(std::max<DWORD>(var.Get()->dwNeededSize, sizeof(VARSTRING)));
  result = lineGetDevConfigW(line->deviceID, var.Get(), kDataModemClass);
  if (result != 0) throw CTapiError{result};
  Store(config, lineID, var);
  return true;
}

bool CTapiManager::SetDevConfig(const CModemConfig& config) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(config.GetLineID());
  if (line == nullptr) return false;
  const std::optional<StringPart> data = StringPartOf(config);
  if (!data || lineSetDevConfigW(line->deviceID, data->bytes, data->size, kDataModemClass) != 0) {
    LogTapiMessage(text::kMsgDevConfigRefused, static_cast<const WCHAR*>(line->name));
    return false;
  }
  return true;
}

void CTapiManager::ConfigDialog(HWND window, DWORD lineID, CModemConfig& config) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  if (line == nullptr) return;
  // A configuration of another line is replaced first. GetDevConfig takes m_lock again, so the
  // lock must be re-entrant.
  if (config.GetLineID() != lineID) GetDevConfig(lineID, config);
  const std::optional<StringPart> data = StringPartOf(config);
  if (!data) throw CTapiError{LINEERR_INVALPARAM};
  VariableStructure<VARSTRING> edited(config.GetSize() + kDialogReserve);
  const LONG result =
      lineConfigDialogEditW(line->deviceID, window, kDataModemClass, data->bytes, data->size, edited.Get());
  if (result != 0) throw CTapiError{result};
  Store(config, lineID, edited);
}

void CTapiManager::TranslateDialog(HWND window, DWORD lineID) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  if (line == nullptr) return;
  lineTranslateDialogW(m_impl->app, line->deviceID, line->apiVersion, window, nullptr);
}
