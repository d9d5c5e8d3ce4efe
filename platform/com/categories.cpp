/*
 * Stores component categories and class memberships as registry keys and answers queries by
 * reading those keys again on each call. CategoriesClassObject hands out the one class factory,
 * whose CreateInstance makes a CategoriesManager. The manager's registering methods write
 * GUID-named keys through CreateKeys and DeleteKeys, and its queries collect them through
 * CategoriesUnder and ClassMatches. Results leave as enumerators over a list already gathered, or
 * as text in task memory. OpenKey closes the keys opened for reading, while the writing code
 * closes its own.
 */
#include "platform/com/categories.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/task_memory.h"
#include "platform/registry/registry.h"

namespace nx::com {
namespace {

constexpr char16_t kCategoriesKey[] = u"Component Categories";
constexpr char16_t kImplementedKey[] = u"Implemented Categories";
constexpr char16_t kRequiredKey[] = u"Required Categories";

// The braced text form is used for each GUID key written here, and CategoriesUnder turns it back
// with CLSIDFromString.
std::u16string GuidText(REFGUID guid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(guid, text, kGuidStringLength);
  return text;
}

std::u16string ClassKey(REFCLSID clsid) { return u"CLSID\\" + GuidText(clsid); }
std::u16string CategoryKey(REFCATID catid) { return std::u16string(kCategoriesKey) + u"\\" + GuidText(catid); }

// A locale as the name of a description value: lower-case hexadecimal without leading zeros.
std::u16string LocaleName(LCID lcid) {
  constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string name;
  // Digits come out lowest first and go in at the front: 0x409 gives "9", "09", "409". The test
  // sits at the end so that locale 0 becomes "0" and not an empty name.
  do {
    name.insert(name.begin(), kDigits[lcid & 0xF]);
    lcid >>= 4;
  } while (lcid != 0);
  return name;
}

std::optional<LCID> LocaleFromName(std::u16string_view name) {
  // Eight hexadecimal digits fill the 32 bits of an LCID, so this limit keeps the multiplication
  // below from overflowing.
  if (name.empty() || name.size() > 8) return std::nullopt;
  LCID lcid = 0;
  for (char16_t c : name) {
    int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                : c >= u'a' && c <= u'f' ? c - u'a' + 10
                : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                         : -1;
    if (digit < 0) return std::nullopt;
    // "409" runs 4, then 4 * 16 + 0 = 64, then 64 * 16 + 9 = 1033, which is 0x409. Upper-case
    // digits are read too, although LocaleName writes lower case.
    lcid = lcid * 16 + static_cast<LCID>(digit);
  }
  return lcid;
}

// Puts a registry error into HRESULT form, so error 5 (access denied) becomes 0x80070005.
HRESULT FromRegistry(LONG error) { return HRESULT_FROM_WIN32(static_cast<DWORD>(error)); }

// An open key, closed at the end of the scope.
class OpenKey {
 public:
  explicit OpenKey(const std::u16string& path) {
    // A key that cannot be opened for whatever reason ends up null, so callers see a missing key
    // and an unreadable one alike. They must test the object before enumerating.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS) m_key = nullptr;
  }
  ~OpenKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  explicit operator bool() const { return m_key != nullptr; }

  std::vector<std::u16string> SubkeyNames() const {
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
      WCHAR name[256];
      // Set again on each pass, because the call replaces it with the length of the name it
      // returned.
      DWORD length = 256;
      // The end of the list and a real error both stop the loop, and the names read so far are
      // returned.
      if (RegEnumKeyEx(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, length);
    }
    return names;
  }

  // The REG_SZ values as (name, text), in the order they were set.
  std::vector<std::pair<std::u16string, std::u16string>> Texts() const {
    std::vector<std::pair<std::u16string, std::u16string>> texts;
    for (DWORD index = 0;; ++index) {
      WCHAR name[256];
      DWORD nameLength = 256;
      DWORD type = 0;
      WCHAR data[512] = {};
      // Leaves the last character of the zeroed buffer out of reach, so a value stored without its
      // final zero still ends in one. At most 511 characters are read.
      DWORD dataSize = sizeof data - sizeof(WCHAR);
      const LONG error =
          RegEnumValue(m_key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
      // A value too large for the buffers is skipped, and the loop goes on with the next index.
      if (error == ERROR_MORE_DATA) continue;
      if (error != ERROR_SUCCESS) break;
      if (type == REG_SZ) texts.emplace_back(std::u16string(name, nameLength), std::u16string(data));
    }
    return texts;
  }

 private:
  HKEY m_key = nullptr;
};

// Collects the subkeys of a path whose names parse as GUIDs and skips the others. A key that
// cannot be opened gives an empty list, so a class without categories is no error.
// EnumClassesOfCategories uses this for the CLSID key too, where the results are class ids.
std::vector<CATID> CategoriesUnder(const std::u16string& path) {
  std::vector<CATID> categories;
  OpenKey key(path);
  if (!key) return categories;
  for (const auto& name : key.SubkeyNames()) {
    CATID catid{};
    if (SUCCEEDED(CLSIDFromString(name.c_str(), &catid))) categories.push_back(catid);
  }
  return categories;
}

bool Contains(const std::vector<CATID>& list, REFCATID catid) {
  return std::find(list.begin(), list.end(), catid) != list.end();
}

// The class implements one of `implemented` and requires nothing outside `required`.
bool ClassMatches(REFCLSID clsid, ULONG implementedCount, const CATID implemented[], ULONG requiredCount,
                  const CATID required[]) {
  // The count that switches a test off. It must be checked before the arrays are touched, since
  // with it the array pointer may be null.
  constexpr ULONG kAny = static_cast<ULONG>(-1);
  if (implementedCount != kAny) {
    const auto has = CategoriesUnder(ClassKey(clsid) + u"\\" + kImplementedKey);
    // With a count of 0 none_of is true for the empty range, so no class matches. With {A, B}
    // asked for, a class that implements only B passes.
    if (std::none_of(implemented, implemented + implementedCount, [&](REFCATID c) { return Contains(has, c); })) {
      return false;
    }
  }
  if (requiredCount != kAny) {
    // Each category the class requires must be among those accepted: with {C} accepted, a class
    // requiring C and D fails at D. A class that requires nothing passes, even for a count of 0.
    for (REFCATID needed : CategoriesUnder(ClassKey(clsid) + u"\\" + kRequiredKey)) {
      if (std::find(required, required + requiredCount, needed) == required + requiredCount) return false;
    }
  }
  return true;
}

// The description of a category for a locale, else its first one: (locale, text). None when
// the category or its descriptions are missing.
std::optional<std::pair<LCID, std::u16string>> Description(REFCATID catid, LCID lcid) {
  OpenKey key(CategoryKey(catid));
  if (!key) return std::nullopt;
  const auto texts = key.Texts();
  const std::u16string wanted = LocaleName(lcid);
  for (const auto& [name, text] : texts) {
    // Names are compared as text, so 0x409 finds "409" but not "0409".
    if (name == wanted) return std::make_pair(lcid, text);
  }
  for (const auto& [name, text] : texts) {
    // The fallback takes the first name that parses as a locale and returns that locale with the
    // text, so the caller can tell which language it got. Values with other names are never used.
    if (auto locale = LocaleFromName(name)) return std::make_pair(*locale, text);
  }
  return std::nullopt;
}

// Creates one key per category below `parent`. An existing key is simply opened, so registering
// twice succeeds. The first error ends the loop and the keys made before it stay, so a failed call
// may have done part of its work.
HRESULT CreateKeys(const std::u16string& parent, ULONG count, const CATID categories[]) {
  if (count != 0 && categories == nullptr) return E_INVALIDARG;
  for (ULONG i = 0; i < count; ++i) {
    HKEY key = nullptr;
    const LONG error = RegCreateKeyEx(HKEY_CLASSES_ROOT, (parent + u"\\" + GuidText(categories[i])).c_str(), 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS) return FromRegistry(error);
    RegCloseKey(key);
  }
  return S_OK;
}

HRESULT DeleteKeys(const std::u16string& parent, ULONG count, const CATID categories[]) {
  if (count != 0 && categories == nullptr) return E_INVALIDARG;
  for (ULONG i = 0; i < count; ++i) {
    const LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, (parent + u"\\" + GuidText(categories[i])).c_str());
    // A key that is already gone counts as deleted, so unregistering can be repeated. As in
    // CreateKeys, another error stops the loop and keeps what was done so far.
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return FromRegistry(error);
  }
  return S_OK;
}

// The list is a snapshot: classes or categories registered after the call do not appear in the
// enumerator.
HRESULT EnumerateGuids(std::vector<GUID> guids, IEnumGUID** result) {
  return Enumerator<GuidElements>::Create(nullptr, std::move(guids), result);
}

class CategoriesManager final : public ComObject<ICatRegister, ICatInformation> {
 public:
  // Both interfaces derive from IUnknown, so the object has two IUnknown bases. IUnknown is
  // answered through ICatRegister each time, because COM clients compare IUnknown pointers to tell
  // whether two interfaces belong to the same object.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ICatRegister)
      return AnswerInterface(static_cast<ICatRegister*>(this), object);
    if (iid == IID_ICatInformation) return AnswerInterface(static_cast<ICatInformation*>(this), object);
    return AnswerInterface(nullptr, object);
  }

  HRESULT RegisterCategories(ULONG count, CATEGORYINFO categories[]) override {
    if (count != 0 && categories == nullptr) return E_INVALIDARG;
    for (ULONG i = 0; i < count; ++i) {
      HKEY key = nullptr;
      LONG error = RegCreateKeyEx(HKEY_CLASSES_ROOT, CategoryKey(categories[i].catid).c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
      if (error != ERROR_SUCCESS) return FromRegistry(error);
      const auto& text = categories[i].szDescription;
      // The search stops at index 127, the last element, so it stays inside the 128-element array.
      // "Pumps" gives length 5, and (5 + 1) * 2 = 12 bytes are stored, including the zero.
      const std::size_t length = std::find(text, text + 127, u'\0') - text;
      error = RegSetValueEx(key, LocaleName(categories[i].lcid).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>((length + 1) * sizeof(OLECHAR)));
      // Closed before the result is examined, so that a failed write does not leave the key open.
      RegCloseKey(key);
      if (error != ERROR_SUCCESS) return FromRegistry(error);
    }
    return S_OK;
  }

  HRESULT UnRegisterCategories(ULONG count, CATID categories[]) override {
    if (count != 0 && categories == nullptr) return E_INVALIDARG;
    for (ULONG i = 0; i < count; ++i) {
      // This removes the category's own key with its descriptions. The category's entries below
      // individual classes are left alone, and class queries still find them.
      const LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, CategoryKey(categories[i]).c_str());
      if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return FromRegistry(error);
    }
    return S_OK;
  }

  HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID categories[]) override {
    return CreateKeys(ClassKey(clsid) + u"\\" + kImplementedKey, count, categories);
  }
  HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID categories[]) override {
    return DeleteKeys(ClassKey(clsid) + u"\\" + kImplementedKey, count, categories);
  }
  HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID categories[]) override {
    return CreateKeys(ClassKey(clsid) + u"\\" + kRequiredKey, count, categories);
  }
  HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID categories[]) override {
    return DeleteKeys(ClassKey(clsid) + u"\\" + kRequiredKey, count, categories);
  }

  HRESULT EnumCategories(LCID lcid, IEnumCATEGORYINFO** categories) override {
    if (categories == nullptr) return E_POINTER;
    *categories = nullptr;
    // The strings and lists built here can throw, and an exception must not cross a COM interface,
    // so running out of memory becomes an HRESULT.
    try {
      std::vector<CATEGORYINFO> infos;
      for (REFCATID catid : CategoriesUnder(kCategoriesKey)) {
        // Starts zeroed, so a description cut to 127 characters still ends in a zero, and a
        // category without one is listed with an empty text and the locale asked for.
        CATEGORYINFO info{};
        info.catid = catid;
        info.lcid = lcid;
        if (auto found = Description(catid, lcid)) {
          info.lcid = found->first;
          const std::size_t length = std::min<std::size_t>(found->second.size(), 127);
          std::copy_n(found->second.begin(), length, info.szDescription);
        }
        infos.push_back(info);
      }
      return Enumerator<CategoryInfoElements>::Create(nullptr, std::move(infos), categories);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

  HRESULT GetCategoryDesc(REFCATID catid, LCID lcid, LPWSTR* description) override {
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    // Description returns nothing both for a missing category and for one without texts; opening
    // the key first tells the two results apart. The temporary closes its key at the end of the
    // condition.
    if (!OpenKey(CategoryKey(catid))) return CAT_E_CATIDNOEXIST;
    const auto found = Description(catid, lcid);
    if (!found) return CAT_E_NODESCRIPTION;
    // Counts the final zero, which c_str() supplies to the copy below. The caller owns the block
    // and frees it with CoTaskMemFree.
    const std::size_t bytes = (found->second.size() + 1) * sizeof(OLECHAR);
    *description = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (*description == nullptr) return E_OUTOFMEMORY;
    std::memcpy(*description, found->second.c_str(), bytes);
    return S_OK;
  }

  HRESULT EnumClassesOfCategories(ULONG implementedCount, const CATID implemented[], ULONG requiredCount,
                                  const CATID required[], IEnumGUID** classes) override {
    if (classes == nullptr) return E_POINTER;
    *classes = nullptr;
    // Must come before ClassMatches, which reads the arrays without checking the pointers.
    if (!CountsFit(implementedCount, implemented, requiredCount, required)) return E_INVALIDARG;
    try {
      std::vector<GUID> matching;
      // Walks all registered classes and opens up to two further keys for each, so the cost grows
      // with the number of classes and not with the number of matches.
      for (REFCLSID clsid : CategoriesUnder(u"CLSID")) {
        if (ClassMatches(clsid, implementedCount, implemented, requiredCount, required)) matching.push_back(clsid);
      }
      return EnumerateGuids(std::move(matching), classes);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

  HRESULT IsClassOfCategories(REFCLSID clsid, ULONG implementedCount, const CATID implemented[], ULONG requiredCount,
                              const CATID required[]) override {
    if (!CountsFit(implementedCount, implemented, requiredCount, required)) return E_INVALIDARG;
    // S_FALSE is a success code, so callers have to compare with S_OK; SUCCEEDED is true for both
    // answers.
    return ClassMatches(clsid, implementedCount, implemented, requiredCount, required) ? S_OK : S_FALSE;
  }

  HRESULT EnumImplCategoriesOfClass(REFCLSID clsid, IEnumGUID** categories) override {
    if (categories == nullptr) return E_POINTER;
    *categories = nullptr;
    // A class that is not registered or has no such key gives an empty enumerator, not an error.
    return EnumerateGuids(CategoriesUnder(ClassKey(clsid) + u"\\" + kImplementedKey), categories);
  }

  HRESULT EnumReqCategoriesOfClass(REFCLSID clsid, IEnumGUID** categories) override {
    if (categories == nullptr) return E_POINTER;
    *categories = nullptr;
    return EnumerateGuids(CategoriesUnder(ClassKey(clsid) + u"\\" + kRequiredKey), categories);
  }

 private:
  // A null array is accepted only when its count is 0 or (ULONG)-1, the two cases in which
  // ClassMatches reads no element of it.
  static bool CountsFit(ULONG implementedCount, const CATID implemented[], ULONG requiredCount,
                        const CATID required[]) {
    constexpr ULONG kAny = static_cast<ULONG>(-1);
    return (implementedCount == 0 || implementedCount == kAny || implemented != nullptr) &&
           (requiredCount == 0 || requiredCount == kAny || required != nullptr);
  }
};

// The class object of the manager: one per process, never destroyed.
class CategoriesClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  // Fixed values, as the factory is a static object that no count may destroy. Release never
  // reports 0, which a caller could take for the end of the object.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* manager = new (std::nothrow) CategoriesManager;
    if (manager == nullptr) return E_OUTOFMEMORY;
    // Holds the manager during QueryInterface. After the Release below only the reference given to
    // the caller remains, and if the interface was refused nothing keeps the manager.
    manager->AddRef();
    const HRESULT result = manager->QueryInterface(iid, object);
    manager->Release();
    return result;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IUnknown* CategoriesClassObject() {
  // Built on the first call; the language makes that initialization happen once even when threads
  // race for it.
  static CategoriesClassFactory factory;
  return &factory;
}

}  // namespace nx::com
