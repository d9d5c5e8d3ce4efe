// The readers of project records on any bytes: binary device and channel records (through
// their tables, as a project file holds them) and the legacy ".kdp" channel, device list and
// phone book. None may crash or read out of bounds; a binary record that loads must save,
// load again and save the same bytes.
//
// The first byte chooses the reader (and, for a legacy channel, the archive version); the
// rest is the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/bytes/byte_reader.h"
#include "platform/files/memory_file.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/modem/phone_book.h"

namespace {

// A driver without a module: enough for records to be made and loaded. Its name is empty,
// so the seeds' channels name it with an empty text.
class FuzzApplication final : public nx::model::host::Application {
 public:
  FuzzApplication() { m_drivers.Add(new CDriver(u"/nonexistent/drivers/fuzz_u.dll")); }
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return nullptr; }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return CString(); }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return &m_drivers; }
  CTable* GetChannelTable() override { return nullptr; }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  CDriver* Driver() { return m_drivers.GetAt(0); }

 private:
  CDriverTable m_drivers;
};

// The server's events go nowhere.
class SilentLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int, const WCHAR*, const WCHAR*) override {}
};

FuzzApplication& App() {
  static FuzzApplication application;
  static SilentLog log;
  static nx::model::host::ScopedRuntimeServices installed(
      nx::model::host::RuntimeServices{&application, &log, nullptr});
  return application;
}

std::vector<BYTE> Saved(CTable& table) {
  CMemFile file;
  table.Save(&file);
  return file.Detach();
}

bool Load(CTable& table, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  return table.Load(&file) != 0;
}

// Loads the bytes into the table; when they load, the saved form must survive a second
// round unchanged.
template <typename MakeTable>
void RoundTrip(MakeTable make, const std::vector<BYTE>& bytes) {
  auto first = make();
  if (!Load(*first, bytes)) return;
  const std::vector<BYTE> saved = Saved(*first);
  auto second = make();
  if (!Load(*second, saved) || Saved(*second) != saved) std::abort();
}

// A table of channels, as the project holds them.
class ChannelTable final : public CTable {
 public:
  ChannelTable() : CTable(kRecordChannel, true, 8) {}
  CTableObj* CreateRecord() override { return new CChannel(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzApplication& application = App();
  const std::uint8_t choice = data[0];
  const std::vector<BYTE> bytes(data + 1, data + size);
  nx::bytes::ByteReader archive(bytes.data(), bytes.size());
  CChannel owner;
  owner.SetDriver(application.Driver());
  switch (choice % 5) {
    case 0:
      RoundTrip(
          [&owner] {
            auto table = std::make_unique<CDeviceTable>();
            table->SetOwner(&owner);
            return table;
          },
          bytes);
      break;
    case 1:
      RoundTrip([] { return std::make_unique<ChannelTable>(); }, bytes);
      break;
    case 2: {
      // A legacy project sets the driver before it loads the channel.
      CChannel channel;
      channel.SetDriver(application.Driver());
      channel.LoadKDP(archive, (choice / 5) % 8);
      break;
    }
    case 3: {
      CPhoneBook book;
      book.LoadKDP(archive);
      break;
    }
    default:
      owner.GetDeviceTable()->LoadKDP(archive);
      break;
  }
  return 0;
}
