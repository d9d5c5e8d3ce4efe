/*
 * Keeps the registered version records by module and hands out copies of them. A registrar enters
 * itself on construction and leaves on destruction, and GetModuleVersion finds the first one under
 * the module's key. FixedFileInfoOf then packs such a copy into the numeric block, and
 * FormatFileVersion unpacks the file version from that block for display.
 */
#include "platform/resources/version.h"

#include "platform/resources/module_registrations.h"
#include "platform/text/format.h"

namespace nx::resources {
namespace {

// Created on first use, so registrars in other source files can register during static
// initialization in any order. It is never deleted, so registrars destroyed at exit can still
// remove themselves.
ModuleRegistrations<ModuleVersionRegistrar>& Records() {
  static auto* const records = new ModuleRegistrations<ModuleVersionRegistrar>;
  return *records;
}

// The cast comes before the shift because a WORD is promoted to int, where a high word of 0x8000
// or more would reach the sign bit.
DWORD HighLow(WORD high, WORD low) { return (static_cast<DWORD>(high) << 16) | low; }

// A std::u16string must not be built from a null pointer, so null becomes an empty string here.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// The texts are copied into strings because the record's pointers may lead into a module that is
// unloaded later.
ModuleVersion Copy(const ModuleVersionRecord& record) {
  return ModuleVersion{
      .fileVersion = record.fileVersion,
      .productVersion = record.productVersion,
      .fileFlags = record.fileFlags,
      .companyName = Text(record.companyName),
      .productName = Text(record.productName),
      .fileDescription = Text(record.fileDescription),
      .comments = Text(record.comments),
      .internalName = Text(record.internalName),
      .legalCopyright = Text(record.legalCopyright),
      .fileVersionText = Text(record.fileVersionText),
      .productVersionText = Text(record.productVersionText),
  };
}

}  // namespace

// The registrar's own address decides its module, so it must be a static object of that module and
// not live on the heap. The record must outlive it.
ModuleVersionRegistrar::ModuleVersionRegistrar(const ModuleVersionRecord& record) : m_record(record) {
  Records().Add(KeyOfAddress(this), this);
}

ModuleVersionRegistrar::~ModuleVersionRegistrar() { Records().Remove(this); }

std::optional<ModuleVersion> GetModuleVersion(HMODULE module) {
  return Records().FindFirst(KeyOfModule(module), [](const ModuleVersionRegistrar& registrar) {
    return std::optional<ModuleVersion>(Copy(registrar.Record()));
  });
}

// The OS, type, subtype and date fields are not set and keep their default of 0.
VS_FIXEDFILEINFO FixedFileInfoOf(const ModuleVersion& version) {
  VS_FIXEDFILEINFO fixed;
  fixed.dwSignature = kFixedFileInfoSignature;
  fixed.dwStrucVersion = kFixedFileInfoStrucVersion;
  // File version {4, 8, 12, 15} gives 0x00040008 here and 0x000C000F in the next line.
  fixed.dwFileVersionMS = HighLow(version.fileVersion[0], version.fileVersion[1]);
  fixed.dwFileVersionLS = HighLow(version.fileVersion[2], version.fileVersion[3]);
  fixed.dwProductVersionMS = HighLow(version.productVersion[0], version.productVersion[1]);
  fixed.dwProductVersionLS = HighLow(version.productVersion[2], version.productVersion[3]);
  fixed.dwFileFlagsMask = kFileFlagsMask;
  fixed.dwFileFlags = version.fileFlags;
  return fixed;
}

std::u16string FormatFileVersion(const VS_FIXEDFILEINFO& fixed) {
  std::u16string text =
      nx::text::Format(u"V%d.%d.%d.%d - U", static_cast<int>(fixed.dwFileVersionMS >> 16),
                       static_cast<int>(fixed.dwFileVersionMS & 0xFFFF), static_cast<int>(fixed.dwFileVersionLS >> 16),
                       static_cast<int>(fixed.dwFileVersionLS & 0xFFFF));
  if ((fixed.dwFileFlags & VS_FF_DEBUG) != 0) text += u" (Debug)";
  return text;
}

}  // namespace nx::resources
