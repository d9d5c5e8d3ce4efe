#include "drivers/vallib_3/ports/context_port_site.h"

#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/driver_module.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

CContextPortSite::CContextPortSite(CChannelContext& context, CPortReceiver& receiver)
    : m_context(context), m_receiver(receiver) {}

CChannel* CContextPortSite::Channel() { return m_context.GetChannel(); }

void CContextPortSite::Deliver(const BYTE* bytes, DWORD count) { m_receiver.OnBytesReceived(bytes, count); }

DWORD CContextPortSite::DriverFlags() const { return m_context.GetModule().GetDriverInfo().dwFlags; }

DWORD CContextPortSite::ReadSetting(const WCHAR* name, DWORD fallback) {
  return m_context.GetModule().ReadRegistryDword(name, fallback);
}

std::u16string CContextPortSite::ModuleFolder() {
  const std::u16string path = nx::resources::ModuleFileName(m_context.GetModule().GetInstance());
  return std::u16string(nx::paths::Folder(path));
}
