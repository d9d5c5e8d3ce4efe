// Automatic tag generation: the device's variable file is imported on a thread of its own
// while the channel is idle, and the result (or the failure) goes to the server.
#include <system_error>

#include "common/contract/tag_database_container.h"
#include "drivers/modbus/common/concept_import.h"
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/modbus/drv_modbus_rtu/strings.h"
#include "drivers/vallib_3/services.h"

namespace modbus_rtu {
namespace {

constexpr int kImportGrowStep = 1000;

}  // namespace

void CModbusChannel::AutoGenerateTagDatabase(CDevice* device) { m_importDevice = device; }

// Started on the first idle tick; later ticks look whether it has ended and then hand the
// tags over. The tick never waits for the thread.
void CModbusChannel::RunTagImport() {
  if (!m_importThread.joinable()) {
    m_importTags = std::make_unique<CTagDatabaseContainer>(kImportGrowStep);
    m_importTags->SetDevice(m_importDevice);
    const ModbusDeviceSettings settings = SettingsOf(m_importDevice);
    m_importDone.store(false);
    try {
      m_importThread = std::thread([this, settings] {
        const bool descriptions = (settings.flags & ModbusDeviceSettings::kDisplayDescriptions) != 0;
        if (!nx::modbus_import::ImportConceptVariableFile(*m_importTags, settings.importFile, descriptions))
          m_importTags->SetFailed(true);
        m_importDone.store(true);
      });
      return;
    } catch (const std::system_error&) {
      CString text;
      text.LoadString(strings::kImportLowMemory);
      m_importTags->SetFailed(true);
      m_importTags->SetMessageText(text);
    }
  } else if (!m_importDone.load()) {
    return;
  } else {
    m_importThread.join();
  }
  m_importDevice = nullptr;
  FwAddGeneratedTags(m_context, m_importTags.get());
  m_importTags.reset();
}

}  // namespace modbus_rtu
