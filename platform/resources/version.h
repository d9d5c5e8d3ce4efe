// Module version records: what stands in for a version resource. A module (the program
// or a shared library) describes itself with a static record and registers it with a
// static ModuleVersionRegistrar in the same module:
//
//   namespace {
//   constexpr nx::resources::ModuleVersionRecord kVersion{
//       .fileVersion = {4, 8, 12, 15}, .productVersion = {4, 8, 12, 15},
//       .companyName = u"...", .productName = u"...", .fileDescription = u"...",
//       .fileVersionText = u"4.8.12.15"};
//   const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};
//   }  // namespace
//
// As with string tables, the registrar finds its module from its own address.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace nx::resources {

// Bit of ModuleVersionRecord::fileFlags: a debug build.
inline constexpr DWORD VS_FF_DEBUG = 0x1;

// Texts left null read as empty.
struct ModuleVersionRecord {
  std::array<WORD, 4> fileVersion{};  // major, minor, build, revision
  std::array<WORD, 4> productVersion{};
  DWORD fileFlags = 0;
  const char16_t* companyName = nullptr;
  const char16_t* productName = nullptr;
  const char16_t* fileDescription = nullptr;
  const char16_t* comments = nullptr;
  const char16_t* internalName = nullptr;
  const char16_t* legalCopyright = nullptr;
  const char16_t* fileVersionText = nullptr;
  const char16_t* productVersionText = nullptr;
};

class ModuleVersionRegistrar {
 public:
  explicit ModuleVersionRegistrar(const ModuleVersionRecord& record);
  ~ModuleVersionRegistrar();
  ModuleVersionRegistrar(const ModuleVersionRegistrar&) = delete;
  ModuleVersionRegistrar& operator=(const ModuleVersionRegistrar&) = delete;

  const ModuleVersionRecord& Record() const { return m_record; }

 private:
  const ModuleVersionRecord& m_record;
};

// A copy of a module's record, independent of the module's lifetime.
struct ModuleVersion {
  std::array<WORD, 4> fileVersion{};
  std::array<WORD, 4> productVersion{};
  DWORD fileFlags = 0;
  std::u16string companyName;
  std::u16string productName;
  std::u16string fileDescription;
  std::u16string comments;
  std::u16string internalName;
  std::u16string legalCopyright;
  std::u16string fileVersionText;
  std::u16string productVersionText;
};

// The module's record (null module: the program), or nothing when it registered none.
std::optional<ModuleVersion> GetModuleVersion(HMODULE module);

}  // namespace nx::resources

// The 52-byte fixed part of a version resource.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature = 0;
  DWORD dwStrucVersion = 0;
  DWORD dwFileVersionMS = 0;  // major in the high word, minor in the low
  DWORD dwFileVersionLS = 0;  // build in the high word, revision in the low
  DWORD dwProductVersionMS = 0;
  DWORD dwProductVersionLS = 0;
  DWORD dwFileFlagsMask = 0;
  DWORD dwFileFlags = 0;
  DWORD dwFileOS = 0;
  DWORD dwFileType = 0;
  DWORD dwFileSubtype = 0;
  DWORD dwFileDateMS = 0;
  DWORD dwFileDateLS = 0;
};

inline constexpr DWORD kFixedFileInfoSignature = 0xFEEF04BDu;
inline constexpr DWORD kFixedFileInfoStrucVersion = 0x00010000u;
inline constexpr DWORD kFileFlagsMask = 0x3Fu;

namespace nx::resources {

// The fixed part that a version resource with the record's numbers would hold.
VS_FIXEDFILEINFO FixedFileInfoOf(const ModuleVersion& version);

// The display form of the file version: "V%d.%d.%d.%d - U", then " (Debug)" for a debug
// build ("V0.0.0.0 - U" for an all-zero block).
std::u16string FormatFileVersion(const VS_FIXEDFILEINFO& fixed);

}  // namespace nx::resources
