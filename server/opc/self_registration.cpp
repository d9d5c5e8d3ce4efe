/*
 * Writes and removes the registry entries and component categories through which COM clients find
 * the server. Registering enters COM, adds the categories, writes the class and ProgID keys and
 * then the AppID entries, and gives up at the first entry that cannot be written. Unregistering
 * deletes keys built from the same CLSID and record, so both calls need the same ProgID and server
 * kind. Exceptions in either end as false.
 */
#include "server/opc/self_registration.h"

#include "platform/com/apartment.h"
#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/opc/opc_categories.h"
#include "platform/registry/registry.h"
#include "server/opc/clsid_text.h"

namespace nx::opc {

namespace {

constexpr LCID kEnglish = 1033;

// Enters COM for the calling thread and leaves it again at the end of the scope.
class ComScope {
 public:
  // A thread already in COM with the same model still counts as entered, since S_FALSE is a
  // success that needs its own CoUninitialize. A thread in the other model makes the call fail,
  // and then nothing may be undone.
  explicit ComScope(bool inProcess)
      : m_entered(SUCCEEDED(CoInitializeEx(nullptr, inProcess ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED))) {}
  ~ComScope() {
    if (m_entered) CoUninitialize();
  }
  bool Entered() const { return m_entered; }

 private:
  bool m_entered;
};

CATID* OpcCategories() {
  // The order must match the names in RegisterCategories, which pairs the two arrays by index.
  static CATID categories[3] = {CATID_OPCDAServer10, CATID_OPCDAServer20, CATID_OPCDAServer30};
  return categories;
}

com::ComPtr<ICatRegister> CategoryRegister() {
  com::ComPtr<ICatRegister> manager;
  CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                   manager.ReceiveVoid());
  // The pointer is null when the manager could not be created; both callers test for that.
  return manager;
}

void RegisterCategories(const CLSID& clsid) {
  const auto manager = CategoryRegister();
  // Categories are optional: a failure here is not reported, and registration goes on with the
  // keys.
  if (!manager) return;
  const char16_t* names[3] = {u"OPC Data Access Servers Version 1.0", u"OPC Data Access Servers Version 2.0",
                              u"OPC Data Access Servers Version 3.0"};
  CATEGORYINFO infos[3] = {};
  for (int i = 0; i < 3; ++i) {
    infos[i].catid = OpcCategories()[i];
    infos[i].lcid = kEnglish;
    // copy adds no terminator. The limit of 127 leaves the last of the 128 characters at the zero
    // set by the initialiser.
    std::u16string(names[i]).copy(infos[i].szDescription, 127);
  }
  // The categories must exist before the class is listed as implementing them.
  if (SUCCEEDED(manager->RegisterCategories(3, infos))) {
    manager->RegisterClassImplCategories(clsid, 3, OpcCategories());
  }
}

// Creates the key and, when `name` or `text` is given, sets one REG_SZ value in it.
bool WriteText(const std::u16string& key, const char16_t* name, const std::u16string* text) {
  HKEY handle = nullptr;
  // Opens the key if it exists and creates missing parents, so registering again overwrites the
  // values.
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool written = true;
  // A null text only creates the key, as for the ProgID's "OPC" key. A text with a null name sets
  // the key's default value.
  if (text != nullptr) {
    // The size is in bytes and includes the terminator: "abc" gives (3 + 1) * 2 = 8.
    written = RegSetValueEx(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                            static_cast<DWORD>((text->size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
  }
  RegCloseKey(handle);
  return written;
}

bool WriteDword(const std::u16string& key, const char16_t* name, DWORD value) {
  HKEY handle = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool written =
      RegSetValueEx(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
  RegCloseKey(handle);
  return written;
}

bool HasModifiedMark(const std::u16string& appIdKey) {
  HKEY handle = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, appIdKey.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD type = 0, value = 0, size = sizeof value;
  // Only the presence of a REG_DWORD counts, not its number, so a mark of 0 is still a mark.
  const bool found =
      RegQueryValueEx(handle, u"Modified", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
      type == REG_DWORD;
  RegCloseKey(handle);
  return found;
}

const char16_t* ServerKeyName(const OpcRegistrationRecord& record) {
  return record.inProcessServer ? u"InprocServer32" : u"LocalServer32";
}

}  // namespace

std::u16string ProgramFileName(const std::u16string& commandLine) {
  const std::size_t separator = commandLine.find_last_of(u"\\/");
  std::u16string name = separator == std::u16string::npos ? commandLine : commandLine.substr(separator + 1);
  // "C:\Dir\Server.exe -opcrun" gives "Server.exe". The search is case-sensitive, so "SERVER.EXE
  // -opcrun" falls through to the switch search below, which gives "SERVER.EXE".
  const std::size_t exe = name.find(u".exe");
  if (exe != std::u16string::npos) return name.substr(0, exe + 4);
  const std::size_t switchAt = name.find(u" -opcrun");
  return switchAt == std::u16string::npos ? name : name.substr(0, switchAt);
}

bool SelfRegister(const CLSID& clsid, const OpcRegistrationRecord& record, COpcServerServices& services,
                  COpcDaSettings& settings) {
  const ComScope com(record.inProcessServer);
  if (!com.Entered()) return false;
  try {
    RegisterCategories(clsid);
    const std::u16string id = ClsidText(clsid);
    const std::u16string classKey = u"CLSID\\" + id;
    const std::u16string& progId = record.progId;
    const bool entries = WriteText(classKey, nullptr, &record.description) &&
                         WriteText(classKey + u"\\ProgID", nullptr, &progId) && WriteText(classKey, u"AppID", &id) &&
                         WriteText(classKey + u"\\" + ServerKeyName(record), nullptr, &record.commandLine) &&
                         WriteText(classKey, u"AppID", &id) && WriteText(progId, nullptr, &record.description) &&
                         WriteText(progId + u"\\CLSID", nullptr, &id) &&
                         WriteText(progId + u"\\OPC", nullptr, nullptr) &&
                         WriteText(progId + u"\\OPC\\Vendor", nullptr, &record.vendorName);
    if (!entries) return false;

    const std::u16string appIdKey = u"AppID\\" + id;
    // The run-as entry is written only while the mark is missing, so a later change to it survives
    // another registration. The mark is written last: if an earlier write fails, the next
    // registration tries them all again.
    if (!HasModifiedMark(appIdKey)) {
      std::u16string runAs;
      services.LoadString(kRunAsString, runAs);
      if (!WriteText(appIdKey, nullptr, &record.description) || !WriteText(appIdKey, u"RunAs", &runAs) ||
          !WriteDword(appIdKey, u"Modified", 1)) {
        return false;
      }
      settings.useDcomSecurity = false;
    }
    // Links the program file's name to the AppID. It is written on each registration, so a renamed
    // program gets its entry even when the mark is set.
    return WriteText(u"AppID\\" + ProgramFileName(record.commandLine), u"AppID", &id);
  } catch (...) {
    return false;
  }
}

bool SelfUnregister(const CLSID& clsid, const OpcRegistrationRecord& record) {
  const ComScope com(record.inProcessServer);
  if (!com.Entered()) return false;
  try {
    // Removes the category subkeys first, as "Implemented Categories" cannot be deleted below
    // while it has any.
    if (const auto manager = CategoryRegister()) manager->UnRegisterClassImplCategories(clsid, 3, OpcCategories());
    const std::u16string id = ClsidText(clsid);
    const std::u16string& progId = record.progId;
    const std::u16string classKey = u"CLSID\\" + id;
    // RegDeleteKey refuses a key that has subkeys, so children must stand before their parents.
    const std::u16string keys[] = {
        progId + u"\\OPC\\Vendor",
        progId + u"\\OPC",
        progId + u"\\CLSID",
        progId,
        classKey + u"\\" + ServerKeyName(record),
        classKey + u"\\ProgID",
        classKey + u"\\Implemented Categories",
        classKey,
        u"AppID\\" + id,
    };
    for (const std::u16string& key : keys) {
      // A key that does not exist counts as a failure too, and the keys after it are then left
      // alone.
      if (RegDeleteKey(HKEY_CLASSES_ROOT, key.c_str()) != ERROR_SUCCESS) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace nx::opc
