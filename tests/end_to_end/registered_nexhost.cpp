/*
 * Brings up an in-process server on a copy of the default project, then publishes its class object
 * a second time under the test class ID and ProgID. The constructor returns early at a failing COM
 * step, so callers check Started() before relying on the registration. Stop() undoes the class
 * registration and then destroys the server.
 */
#include "tests/end_to_end/registered_nexhost.h"

#include <chrono>

#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "tests/support/com_test_support.h"

namespace nx::app::test {

using namespace std::chrono_literals;

RegisteredNexhost::RegisteredNexhost(const std::function<void()>& prepare)
    : m_programFolder(paths::FromOs(m_folder.Path().string())) {
  if (prepare) prepare();
  const std::filesystem::path plant = CopyDefaultProject(m_folder, "plant.opf");
  m_server.emplace(std::vector<std::string>{plant.string()});
  if (!m_server->started) return;
  com::ComPtr<IUnknown> classObject;
  if (CoGetClassObject(App().GetAppClsid(), CLSCTX_LOCAL_SERVER, nullptr, IID_IUnknown, classObject.ReceiveVoid()) !=
      S_OK) {
    return;
  }
  if (CoRegisterClassObject(kTestNexhostClsid, classObject.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &m_cookie) !=
      S_OK) {
    // Zero means no registration: Started() then reports false and Stop() skips the revoke.
    m_cookie = 0;
    return;
  }
  const std::u16string clsid = com::testing::ClsidText(kTestNexhostClsid);
  com::testing::SetClassesRootDefault(std::u16string(kTestNexhostProgId) + u"\\CLSID", clsid);
  com::testing::SetClassesRootDefault(u"CLSID\\" + clsid + u"\\LocalServer32", u"/opt/elsewhere/nexhost");
}

void RegisteredNexhost::Stop() {
  // Revoked while the server that supplied the class object still exists. Clearing the cookie lets
  // the destructor call Stop() again after an explicit one.
  if (m_cookie != 0) CoRevokeClassObject(m_cookie);
  m_cookie = 0;
  m_server.reset();
}

}  // namespace nx::app::test
