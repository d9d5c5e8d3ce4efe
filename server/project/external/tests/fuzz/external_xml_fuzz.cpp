// The external configuration interface's XML additions on untrusted text: the first byte
// chooses a channel (even) or a device of the project's channel "Channel1" (odd); the rest
// is the fragment, as UTF-8. An addition either succeeds or is refused; nothing may crash or
// read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/contract/channel.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/project/editing/project_editor.h"
#include "server/project/external/external_config_host.h"
#include "server/project/external/xml_objects.h"
#include "server/project/project.h"

namespace {

namespace external = nx::project::external;

class FuzzHost final : public external::ExternalConfigHost {
 public:
  explicit FuzzHost(nx::project::editing::CProjectEditor& editor) : m_editor(editor) {}
  nx::project::editing::CProjectEditor& GetEditor() override { return m_editor; }
  CDriverTable& GetDriverTable() override { return m_drivers; }
  std::u16string GetSchemaFolder() override { return nx::paths::FromOs(NX_SCHEMA_DIR "/"); }
  bool SaveProjectCopy(const WCHAR*, bool, bool) override { return false; }
  void ShowSettings(CWnd*) override {}
  BOOL IsWindowsCeSupported(const WCHAR*) override { return FALSE; }
  void BeginClientDialogs(CWnd*) override {}
  void EndClientDialogs() override {}

 private:
  nx::project::editing::CProjectEditor& m_editor;
  CDriverTable m_drivers;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static CProject project;
  static nx::project::editing::CProjectEditor editor(project);
  static FuzzHost host(editor);
  project.Reset();
  auto* channel = new CChannel();
  channel->SetName(u"Channel1");
  project.GetChannelTable().Add(channel);
  const std::u16string text =
      nx::text::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  if (data[0] % 2 == 0) {
    external::AddChannelFromXml(host, text.c_str());
  } else {
    external::AddDeviceFromXml(host, u"Channel1", text.c_str());
  }
  return 0;
}
