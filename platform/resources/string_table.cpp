#include "platform/resources/string_table.h"

#include <mutex>
#include <unordered_map>

#include "platform/resources/module_registrations.h"
#include "platform/text/format.h"

namespace nx::resources {
namespace {

ModuleRegistrations<StringTableRegistrar>& Tables() {
  static auto* const tables = new ModuleRegistrations<StringTableRegistrar>;
  return *tables;
}

// Each module's texts by ID, the first registered text of an ID winning, built at the first
// look-up in the module: messages and enumeration names are looked up per record while a
// project loads, and a module registers many tables of thousands of texts. Registering and
// withdrawing go through the index's lock, so a module's entry is dropped before its tables
// can go away with it.
class TextIndex {
 public:
  void Add(const StringTableRegistrar* table) {
    const ModuleKey module = KeyOfAddress(table);
    std::lock_guard lock(m_lock);
    Tables().Add(module, table);
    m_modules.erase(module);
  }

  void Remove(const StringTableRegistrar* table) {
    std::lock_guard lock(m_lock);
    Tables().Remove(table);
    // Withdrawn while its module unloads: every index is rebuilt rather than trusting the
    // module's address to be resolved still.
    m_modules.clear();
  }

  std::optional<std::u16string> Find(ModuleKey module, UINT id) {
    std::lock_guard lock(m_lock);
    auto built = m_modules.find(module);
    if (built == m_modules.end()) built = m_modules.emplace(module, Build(module)).first;
    const auto found = built->second.find(id);
    if (found == built->second.end()) return std::nullopt;
    return std::u16string(found->second);
  }

 private:
  using Texts = std::unordered_map<UINT, const char16_t*>;

  static Texts Build(ModuleKey module) {
    Texts texts;
    Tables().ForEach(module, [&texts](const StringTableRegistrar& registrar) {
      for (const StringEntry& entry : registrar.Table()) texts.emplace(entry.id, entry.text);
    });
    return texts;
  }

  // Before the registrations' own lock, of the same level.
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kPlatformState};
  std::unordered_map<ModuleKey, Texts> m_modules;
};

TextIndex& Index() {
  static auto* const index = new TextIndex;
  return *index;
}

std::optional<std::u16string> FindInModule(ModuleKey module, UINT id) { return Index().Find(module, id); }

}  // namespace

StringTableRegistrar::StringTableRegistrar(std::span<const StringEntry> table) : m_table(table) { Index().Add(this); }

StringTableRegistrar::~StringTableRegistrar() { Index().Remove(this); }

std::optional<std::u16string> LoadString(HMODULE module, UINT id) { return FindInModule(KeyOfModule(module), id); }

std::vector<UINT> ListStringIds(HMODULE module) {
  std::vector<UINT> ids;
  Tables().ForEach(KeyOfModule(module), [&ids](const StringTableRegistrar& registrar) {
    for (const StringEntry& entry : registrar.Table()) ids.push_back(entry.id);
  });
  return ids;
}

std::optional<std::u16string> LoadStringOfModuleAt(const void* address, UINT id) {
  return FindInModule(KeyOfAddress(address), id);
}

std::u16string MissingTextPlaceholder(UINT id) {
  return text::Format(u"<<Message text unavailable for ID '%d'>>", static_cast<int>(id));
}

std::u16string LoadStringOrPlaceholder(HMODULE module, UINT id) {
  std::optional<std::u16string> text = LoadString(module, id);
  return text ? std::move(*text) : MissingTextPlaceholder(id);
}

}  // namespace nx::resources
