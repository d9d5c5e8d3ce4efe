// What the settings tests share: XML written to text and read from fragments, binary records
// built by hand, and a card host that records what the records ask of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::cardnet::testing {

// Saved and RoundTrip work on one out.xml in the object's own folder, so tests with their own
// objects do not share a file.
class XmlText {
 public:
  template <typename Save>
  std::string Saved(Save save) {
    const auto path = m_dir.Wide("out.xml");
    {
      // Nothing closes the writer explicitly; the inner scope ends its life before the file is
      // read back.
      CXmlFile xml;
      EXPECT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
      void* root = xml.WriteElement(nullptr, nullptr, u"Root", false, u"");
      EXPECT_TRUE(save(xml, root));
    }
    return m_dir.ReadAll("out.xml");
  }
  // Saves, then loads what was saved.
  template <typename Save, typename Load>
  void RoundTrip(Save save, Load load) {
    Saved(save);
    CXmlFile xml;
    // A failed open leaves the method here, so load is not called on a document that was not read.
    ASSERT_TRUE(xml.Open(m_dir.Wide("out.xml").c_str(), IXmlFile::modeRead, nullptr));
    load(xml, xml.GetElement(nullptr, nullptr, u"Root", false));
  }
  // Needs no folder, as the text is parsed directly. The body goes between the Root tags
  // unchanged, so it must be well-formed and already escaped.
  template <typename Load>
  static void Loaded(const std::u16string& body, Load load) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((u"<Root>" + body + u"</Root>").c_str()));
    load(xml, xml.GetElement(nullptr, nullptr, u"Root", false));
  }

 private:
  TempFolder m_dir;
};

// Values go out in list order with no count before them, so the caller must follow the record's
// field order and widths.
inline void WriteWords(CMemFile& file, std::initializer_list<WORD> words) {
  for (WORD w : words) tables::records::Write<WORD>(&file, w);
}
inline void WriteDwords(CMemFile& file, std::initializer_list<DWORD> values) {
  for (DWORD v : values) tables::records::Write<DWORD>(&file, v);
}

// Answers the legacy question from a field the test sets and notes the other calls without acting
// on them.
class RecordingHost final : public CardHost {
 public:
  bool legacy = false;
  std::vector<std::pair<UINT, std::u16string>> logged;
  int pciRegistrations = 0;
  std::vector<std::u16string> isaBoards;
  std::vector<std::u16string> detected;

  bool IsLegacySystem() override { return legacy; }
  // A null argument is stored as empty text, since a string cannot be built from a null pointer.
  void Log(UINT id, const WCHAR* argument) override { logged.emplace_back(id, argument != nullptr ? argument : u""); }
  void RegisterPciBoards() override { ++pciRegistrations; }
  void RegisterIsaBoard(const CardChannelSettings&, const std::u16string& board) override {
    isaBoards.push_back(board);
  }
  void DetectPktxCard(int, const std::u16string& board, bool) override { detected.push_back(board); }
};

}  // namespace nx::cardnet::testing
