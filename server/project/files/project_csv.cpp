// CSV export and import of the tags of a device or tag group. The tag table reads and writes
// the file (one implementation of the fields and their quoting); the project checks every
// imported row before its target places it.
#include <memory>
#include <string_view>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/files/text_file.h"
#include "platform/ui/window_functions.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"
#include "server/project/files/file_texts.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace {

namespace files = nx::project::files;

// The main window's message that reloads the views of an import's target.
constexpr UINT kImportDoneMessage = 0x52E;
constexpr int kMaxNameSegment = 256;
constexpr int kMaxAddress = 1024;

// The device that owns the target: the target itself, or the nearest owner that is one.
CDevice* OwningDevice(CTableObj* target) {
  for (CTableObj* record = target; record != nullptr;) {
    if (record->GetType() == kRecordDevice) return static_cast<CDevice*>(record);
    CTable* table = record->GetTable();
    record = table != nullptr ? table->GetOwner() : nullptr;
  }
  return nullptr;
}

// Tells the main window to reload the target, on every way out of the import.
class ImportDoneNotice {
 public:
  explicit ImportDoneNotice(CTableObj* target) : m_target(target) {}
  ~ImportDoneNotice() {
    if (HWND window = nx::model::host::App().GetMainWindow())
      PostMessageW(window, kImportDoneMessage, 0, reinterpret_cast<LPARAM>(m_target));
  }
  ImportDoneNotice(const ImportDoneNotice&) = delete;
  ImportDoneNotice& operator=(const ImportDoneNotice&) = delete;

 private:
  CTableObj* m_target;
};

// False (event logged) when the row's name drops it.
bool CheckName(CTag& tag, int row) {
  const std::u16string_view name(tag.GetName());
  if (!name.empty() && name.front() == u'_') {
    LogEventById(nx::model::kEvtCsvTagWithoutName, row, tag.GetName());
    return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = name.find(u'.', start);
    const bool last = dot == std::u16string_view::npos;
    const std::size_t length = (last ? name.size() : dot) - start;
    if (length > static_cast<std::size_t>(kMaxNameSegment)) {
      files::LogFileEvent(last ? files::kEvtCsvTagNameTooLong : files::kEvtCsvGroupNameTooLong, row, kMaxNameSegment);
      return false;
    }
    if (last) return true;
    start = dot + 1;
  }
}

// False (event logged) when the row is dropped; otherwise the tag's address, data type,
// access and valid flag are settled.
bool CheckAddress(CTag& tag, int row, CDevice& device, CDriver* driver) {
  CString address(tag.GetAddress());
  if (address.GetLength() > kMaxAddress) {
    files::LogFileEvent(files::kEvtCsvAddressTooLong, row, kMaxAddress);
    return false;
  }
  if (address.IsEmpty()) {
    files::LogFileEvent(files::kEvtCsvEmptyAddress, row);
    tag.SetValid(false);
    return true;
  }
  int dataType = tag.GetRawDataType();
  int access = tag.IsReadWrite() ? -1 : 0;
  if (driver == nullptr || !driver->IsAddressValid(&device, address, dataType, access, false, false)) {
    const CString error = driver != nullptr ? driver->GetLastAddressError() : CString();
    files::LogFileEvent(files::kEvtCsvAddressRejected, row, static_cast<const WCHAR*>(error));
    tag.SetValid(false);
    return true;
  }
  tag.SetAddress(address);
  tag.SetRawDataType(static_cast<DATATYPE>(dataType));
  tag.SetReadWrite(access);
  tag.SetValid(true);
  if (tag.IsScalingEnabled() && !tag.GetScaling()->Validate(tag.GetRawDataType())) {
    files::LogFileEvent(files::kEvtCsvScalingMismatch, row);
    tag.SetValid(false);
  }
  return true;
}

}  // namespace

void CProject::ExportCSV(CStdioFile& file, CTableObj* object) {
  nx::project::ProjectLock lock(*this);
  const short type = object != nullptr ? object->GetType() : 0;
  if (type == kRecordDevice)
    static_cast<CDevice*>(object)->ExportCSV(file);
  else if (type == kRecordTagGroup)
    static_cast<CTagGroup*>(object)->ExportCSV(&file, nullptr);
  else
    throw -1;
}

void CProject::ImportCSV(CStdioFile& file, CTableObj* target) {
  nx::project::ProjectLock lock(*this);
  const short type = target != nullptr ? target->GetType() : 0;
  CDevice* device = OwningDevice(target);
  if ((type != kRecordDevice && type != kRecordTagGroup) || device == nullptr) throw -1;
  CChannel* channel = device->GetChannel();
  CDriver* driver = channel != nullptr ? channel->GetDriver() : nullptr;
  ImportDoneNotice notice(target);

  CTagTable rows(false);
  rows.ImportCSV(&file);
  for (int row = 1; rows.GetCount() > 0; ++row) {
    std::unique_ptr<CTag> tag(static_cast<CTag*>(rows.GetAt(0)));
    rows.RemoveAt(0);
    if (!CheckName(*tag, row) || !CheckAddress(*tag, row, *device, driver)) continue;
    const CString description(tag->GetDescription());
    if (description.GetLength() > CTag::GetMaxDescriptionLen())
      tag->SetDescription(description.Left(CTag::GetMaxDescriptionLen()));
    // The target owns the tag once placed; a tag it refused is deleted here.
    if (type == kRecordDevice)
      device->ImportCSV(tag.get(), row);
    else
      static_cast<CTagGroup*>(target)->ImportCSV(tag.get(), row);
    tag.release();
  }
}
