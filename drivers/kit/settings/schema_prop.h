// A settings object (CCustomProp) whose binary record, XML and summary come from its schema,
// and which keeps its settings under its own lock. A driver's class derives from it, gives its
// schema and, where it has them, the model's rules, the defaults of a new record, the model
// index that decides omitted elements, a hand-written part of the XML and of the summary, and
// the sealing of secret fields.
#pragma once

#include <vector>

#include "common/contract/custom_prop.h"
#include "common/tables/file_string.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/settings_schema.h"
#include "platform/files/memory_file.h"
#include "platform/sync/scoped_lock.h"
#include "platform/text/compare.h"

namespace nx::kit {

// What a load starts from: the settings a new record has before any model default (S{}), or
// the settings the object holds now.
enum class LoadStart : std::uint8_t { Blank, Current };

// What the owner being in use (its reference count above 0) does.
enum class InUse : std::uint8_t {
  Refuse,  // Set refuses; a load reads the whole record and keeps only fields that may change in use
  Ignore,  // the owner's use never matters (channels)
};

struct PropRules {
  LoadStart recordStart = LoadStart::Blank;
  LoadStart xmlStart = LoadStart::Blank;
  bool rulesOnSet = false;       // Set stores the settings with the model's rules applied
  bool rulesOnXmlLoad = false;   // an XML load stores them with the rules applied
  bool recordWithRules = false;  // the record is saved with the rules applied (else as stored)
  InUse inUse = InUse::Refuse;
  // An XML load while the owner is in use keeps the fields that may not change in use, as a
  // record load does (else it takes the whole element).
  bool xmlKeepsInUse = false;
};

// Holds a settings object's own lock for a scope.
using PropLock = nx::sync::ScopedLock<CCustomProp>;

template <class S>
class SchemaProp : public CCustomProp {
 public:
  SchemaProp(CTableObj* owner, const Schema<S>& schema, const PropRules& rules, const S& initial)
      : CCustomProp(owner, schema.version), m_schema(schema), m_rules(rules), m_settings(initial) {}

  void Copy(const CCustomProp& other) override {
    CCustomProp::Copy(other);
    auto* source = const_cast<SchemaProp*>(static_cast<const SchemaProp*>(&other));
    if (source == this) return;
    const S copied = source->Stored();
    PropLock lock(*this);
    m_settings = copied;
  }

  // The settings with the model's rules applied.
  S Get() {
    Settle();
    const S stored = Stored();
    return Rules(stored);
  }

  // Stores the settings (clamped; with the rules where the class says so) unless the owner is
  // in use: then only the fields that may change in use are taken, and false tells that the
  // others were refused. Marks the object modified when anything changed.
  bool Set(const S& settings) {
    S asked = settings;
    ClampAll(m_schema, asked);
    if (m_rules.rulesOnSet) asked = Rules(asked);
    const bool inUse = IsInUse();
    bool changed = false;
    {
      PropLock lock(*this);
      S next = asked;
      if (inUse) {
        next = m_settings;
        CopyInUseFields(m_schema, asked, next);
      }
      changed = Differ(m_schema, m_settings, next);
      m_settings = next;
    }
    if (changed) SetModified(true);
    return !inUse;
  }

  bool IsInUse() const {
    if (m_rules.inUse == InUse::Ignore) return false;
    CTableObj* owner = GetOwner();
    return owner != nullptr && owner->GetRefCount() != 0;
  }

  int Load(CFile* file) override {
    if (m_schema.recordName != nullptr) {
      const ULONGLONG start = file->GetPosition();
      CString name;
      bool named = false;
      try {
        ReadFileString(file, name);
        named = nx::text::CompareNoCase(static_cast<const WCHAR*>(name), m_schema.recordName) == 0;
      } catch (int) {
        if (!m_schema.unreadableNameRewinds) throw;
      }
      if (!named) {
        file->Seek(static_cast<LONG>(start), CFile::begin);
        return 1;
      }
    }
    CCustomProp::Load(file);
    S loaded = m_rules.recordStart == LoadStart::Current ? Stored() : S{};
    ReadRecord(file, GetVersion(), m_schema, loaded, Sealing());
    FixUpRecord(loaded, GetVersion());
    SetVersion(m_schema.version);
    Keep(loaded);
    return 1;
  }

  int Save(CFile* file) override {
    Settle();
    const S stored = Stored();
    const S saved = m_rules.recordWithRules ? Rules(stored) : stored;
    CMemFile record;
    if (!WriteRecord(&record, m_schema, saved, Sealing())) return 0;
    if (m_schema.recordName != nullptr) WriteFileString(file, CString(m_schema.recordName));
    SetVersion(m_schema.version);
    CCustomProp::Save(file);
    const std::vector<BYTE> bytes = record.Detach();
    file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return 1;
  }

  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override {
    if (!CCustomProp::Load(xml, element, prefix)) return false;
    S loaded = m_rules.xmlStart == LoadStart::Current ? Stored() : S{};
    if (!ReadXml(xml, element, prefix, m_schema, NewRecord(), loaded, Sealing())) return false;
    if (!LoadXmlPart(xml, element, prefix, loaded)) return false;
    if (m_rules.rulesOnXmlLoad) loaded = Rules(loaded);
    if (m_rules.xmlKeepsInUse) {
      Keep(loaded);
      return true;
    }
    PropLock lock(*this);
    m_settings = loaded;
    return true;
  }

  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override {
    if (!CCustomProp::Save(xml, element, prefix)) return false;
    const S s = Get();
    const bool table = WriteXml(xml, element, prefix, m_schema, s, Variant(), Sealing());
    return SaveXmlPart(xml, element, prefix, s) && table;
  }

  void GetSettingsText(CString& text) override {
    const S s = Get();
    AppendSummary(text, m_schema, s, SummaryConditions(s));
    AppendSummaryPart(text, s);
  }

 protected:
  // The settings as stored, before the rules.
  S Stored() {
    PropLock lock(*this);
    return m_settings;
  }

  // Changes the stored settings in place, under the lock.
  template <class Change>
  void Modify(Change&& change) {
    PropLock lock(*this);
    change(m_settings);
  }

  // Sets one member of the stored settings, under the lock, whatever the owner's use; marks the
  // object modified and tells whether the value changed.
  template <class T>
  bool ChangeMember(T S::*member, const T& value) {
    bool changed = false;
    Modify([&](S& s) {
      changed = !(s.*member == value);
      s.*member = value;
    });
    if (changed) SetModified(true);
    return changed;
  }

  // What `look` reads of the stored settings, under the lock, without copying them all.
  template <class Look>
  auto Inspect(Look&& look) {
    PropLock lock(*this);
    return look(static_cast<const S&>(m_settings));
  }

  // The settings with the values the owner's model fixes.
  virtual S Rules(S settings) const { return settings; }
  // The defaults of a new record for the owner's model (what absent XML groups fall back to).
  virtual S NewRecord() const { return Rules(S{}); }
  // The index of the owner's model, for the elements omitted for it.
  virtual int Variant() const { return 0; }
  // What no table expresses, after the table's elements.
  virtual bool LoadXmlPart(CXmlFile* /*xml*/, void* /*element*/, const WCHAR* /*prefix*/, S& /*settings*/) {
    return true;
  }
  virtual bool SaveXmlPart(CXmlFile* /*xml*/, void* /*element*/, const WCHAR* /*prefix*/, const S& /*settings*/) {
    return true;
  }
  virtual void AppendSummaryPart(CString& /*text*/, const S& /*settings*/) {}
  // The conditions that hold for the summary lines under conditions (SummaryWhen).
  virtual std::uint32_t SummaryConditions(const S& /*settings*/) const { return VariantBit(Variant()); }
  // Fixes a loaded record of `version` up with what the object knows (a registry fallback),
  // after the schema's own fix-up.
  virtual void FixUpRecord(S& /*settings*/, WORD /*version*/) {}
  // Brings the stored settings up to date before they are read or saved (a value taken from
  // elsewhere once); called without the lock held.
  virtual void Settle() {}
  // The sealing of secret fields; null when the class has none.
  virtual SecretSealing* Sealing() { return nullptr; }

 private:
  // A loaded record stored: whole, or while the owner is in use only its fields that may change.
  void Keep(const S& loaded) {
    const bool inUse = IsInUse();
    PropLock lock(*this);
    if (inUse) {
      CopyInUseFields(m_schema, loaded, m_settings);
    } else {
      m_settings = loaded;
    }
  }

  const Schema<S>& m_schema;
  const PropRules m_rules;
  S m_settings;
};

}  // namespace nx::kit
