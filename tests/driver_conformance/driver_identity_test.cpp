// What every driver module of the program folder tells the server about itself, pinned: its
// information block byte for byte, each model record with its hints and tags, the model
// index of each model's name, and its run-time files. Each driver's answer is kept in
// identity/<module>.txt; a driver without that file gets it written and the case fails, so
// that the new file is read and committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "platform/bytes/byte_reader.h"
#include "platform/mfc/cstring_array.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "server/model/driver_host/driver_entry_points.h"
#include "server/model/records/tests/record_test_support.h"
#include "tests/driver_conformance/program_drivers.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::model::records_test {
namespace {

using host::DriverEntryPoints;

// The dump labels rows by byte offset in steps of this size, so another value would change the
// block lines of each kept identity.
constexpr std::size_t kBytesPerRow = 32;

// A null pointer gives "(null)" and an empty text gives nothing between its labels, so the dump
// tells the two apart.
std::string Narrow(const WCHAR* text) { return text != nullptr ? text::Utf16ToUtf8(std::u16string(text)) : "(null)"; }

// Works byte by byte on UTF-8. The lambda takes unsigned char because toupper is undefined for
// negative values, which bytes above 0x7F would be where char is signed.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The block in rows of 32 bytes; rows of zeros are left out.
void DumpBlock(std::ostream& out, const std::vector<BYTE>& block) {
  // Room for a space, two hex digits and the terminator.
  char hex[4];
  for (std::size_t row = 0; row < block.size(); row += kBytesPerRow) {
    const auto begin = block.begin() + static_cast<std::ptrdiff_t>(row);
    // The last row is cut at the end of the block when the size is not a multiple of 32.
    const auto end = block.begin() + static_cast<std::ptrdiff_t>(std::min(row + kBytesPerRow, block.size()));
    if (std::all_of(begin, end, [](BYTE b) { return b == 0; })) continue;
    // The label is the byte offset in decimal, not the row's number: the second row is "block
    // 32:". A left-out row of zeros therefore shows as a gap in the offsets.
    out << "block " << row << ":";
    for (auto at = begin; at != end; ++at) {
      std::snprintf(hex, sizeof hex, " %02x", *at);
      out << hex;
    }
    out << "\n";
  }
}

// Hints and tags are read through same-shaped getters of CModelInfo, so the getter is passed as a
// member pointer and one loop prints both lists, in the model's own order.
void DumpHints(std::ostream& out, const char* kind, UINT count, const CHint& (CModelInfo::*at)(UINT) const,
               const CModelInfo& model) {
  for (UINT i = 0; i < count; ++i) {
    const CHint& hint = (model.*at)(i);
    out << "  " << kind << " " << hint.GetDataType() << (hint.IsReadWrite() ? " rw " : " ro ") << Narrow(hint.GetText())
        << "\n";
  }
}

// The text is compared whole with the kept file, so a changed label, order or space here makes the
// kept identities differ. Both the numeric and the text default ID are printed, whatever the ID
// type is.
void DumpModel(std::ostream& out, const CModelInfo& model) {
  out << "  name " << Narrow(model.GetName()) << "\n"
      << "  id " << model.GetIDType() << " format " << model.GetNumIDFormat() << " range " << model.GetMinID() << ".."
      << model.GetMaxID() << " default " << model.GetDefID() << " \"" << Narrow(model.GetDefStringID()) << "\"\n"
      << "  devices " << model.GetMaxDevices() << "\n"
      << "  attempts " << model.GetMinAttempts() << ".." << model.GetMaxAttempts() << " default "
      << model.GetDefAttempts() << "\n"
      << "  connect " << model.GetMinConnectTimeout() << ".." << model.GetMaxConnectTimeout() << " default "
      << model.GetDefConnectTimeout() << "\n"
      << "  request " << model.GetMinRequestTimeout() << ".." << model.GetMaxRequestTimeout() << " default "
      << model.GetDefRequestTimeout() << "\n"
      << "  delay " << model.GetMinInterRequestDelayMS() << ".." << model.GetMaxInterRequestDelayMS() << " default "
      << model.GetDefInterRequestDelayMS() << "\n";
  DumpHints(out, "hint", model.GetNumHints(), &CModelInfo::GetHint, model);
  DumpHints(out, "tag", model.GetNumTags(), &CModelInfo::GetTag, model);
}

// Everything the module answers about itself, as text.
std::string Identity(HMODULE module) {
  std::ostringstream out;
  const auto getInfo =
      reinterpret_cast<decltype(DriverEntryPoints::GetDriverInfo)>(GetProcAddress(module, "fn_GetDriverInfo"));
  const auto getModel =
      reinterpret_cast<decltype(DriverEntryPoints::GetModelInfo)>(GetProcAddress(module, "fn_GetModelInfo"));
  const auto getIndex =
      reinterpret_cast<decltype(DriverEntryPoints::GetModelIndex)>(GetProcAddress(module, "fn_GetModelIndex"));
  const auto getFiles = reinterpret_cast<decltype(DriverEntryPoints::GetRuntimeFileDependencies)>(
      GetProcAddress(module, "fn_GetRuntimeFileDependencies"));
  // The four pointers are called below without further checks, so this has to come first.
  if (getInfo == nullptr || getModel == nullptr || getIndex == nullptr || getFiles == nullptr) return "entry missing";

  std::vector<BYTE> block(kDriverInfoSize, 0);
  // The block's size goes into its first two bytes before the call, low byte first: a size of
  // 0x0234 would be stored as 34 02. The other bytes start at zero, so those the driver leaves
  // alone read the same on each run.
  block[0] = static_cast<BYTE>(kDriverInfoSize & 0xFF);
  block[1] = static_cast<BYTE>(kDriverInfoSize >> 8);
  out << "info " << getInfo(block.data()) << "\n";
  // Dumped before it is decoded, so the raw bytes are in the answer even when ReadDriverInfo
  // rejects the block.
  DumpBlock(out, block);
  nx::bytes::ByteReader reader(block.data(), block.size());
  _tagDRIVERINFO info;
  if (!ReadDriverInfo(reader, info)) return out.str() + "unreadable block\n";
  out << "name " << Narrow(info.szName) << "\nfamily " << Narrow(info.szFamilyName) << "\n";

  // Runs one index past the last model, so the answer to an index out of range is pinned too: with
  // 3 models, 0 to 3 are asked.
  for (int index = 0; index <= static_cast<int>(info.dwNumModels); ++index) {
    CModelInfo model;
    const int filled = getModel(index, &model);
    out << "model " << index << " " << filled << "\n";
    // Zero means that no record was given, so there is nothing to dump; the "model" line above
    // still records the refusal.
    if (filled == 0) continue;
    DumpModel(out, model);
    const std::string name = Narrow(model.GetName());
    // Looking the name up in capitals as well pins how the driver treats case: "900-TC16 Enhanced"
    // is also asked for as "900-TC16 ENHANCED".
    const std::u16string upper = text::Utf8ToUtf16(Upper(name));
    out << "  index " << getIndex(model.GetName()) << " upper " << getIndex(upper.c_str()) << "\n";
  }
  CStringArray files;
  getFiles(&files);
  for (INT_PTR i = 0; i < files.GetSize(); ++i) out << "file " << Narrow(files[i]) << "\n";
  return out.str();
}

class DriverIdentity : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // Set before the test body loads the module, so that a wrapper finds these libraries. A failed
    // assertion here keeps the body from running.
    ASSERT_TRUE(wrapper_tests::SetVendorLibraryPath(u"Fwlib32", NX_CNC_SIM_LIBRARY));
    ASSERT_TRUE(wrapper_tests::SetVendorLibraryPath(u"PTACC", NX_POINT_DATABASE));
    ASSERT_TRUE(wrapper_tests::SetVendorLibraryPath(u"WWHEAP", NX_POINT_DATABASE));
  }

  TestServer m_server;
  RegistrySandbox m_registry;
};

TEST_P(DriverIdentity, AnswersAsItsKeptIdentitySays) {
  const std::filesystem::path path = DriversFolder() / GetParam();
  HMODULE module = LoadLibrary(text::Utf8ToUtf16(path.string()).c_str());
  ASSERT_NE(module, nullptr) << path;
  // The entry points are called while the module is loaded; the answer is a string of the test's
  // own, so it outlives FreeLibrary.
  const std::string answer = Identity(module);
  FreeLibrary(module);

  // Drops the six characters of "_u.dll": "tempctl_u.dll" is kept in "tempctl.txt".
  const std::filesystem::path kept =
      std::filesystem::path(NX_IDENTITY_DIR) / (GetParam().substr(0, GetParam().size() - 6) + ".txt");
  std::ifstream file(kept);
  if (!file.is_open()) {
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before FAIL leaves the test.
    std::ofstream(kept) << answer;
    FAIL() << "no kept identity: written to " << kept << "; read it and commit it";
  }
  // The parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(answer, expected) << kept;
}

// Named so that the conformance suite's pattern runs it too.
INSTANTIATE_TEST_SUITE_P(DriverConformance, DriverIdentity, ::testing::ValuesIn(ProgramDrivers()), DriverCaseName);

}  // namespace
}  // namespace nx::model::records_test
