// The generated tags of each model: the rows of the five tables the model has, their groups,
// addresses, types and access.
#include "drivers/honeywell_roc/hw_udc_eth/generation/tag_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/utf.h"

namespace nx::udc {
namespace {

// Passes the length explicitly, so the view covers the whole CString without searching for a
// terminator.
std::string Narrow(const CString& text) {
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

// Runs the generator once for a model and answers questions about the result. The container is
// only read after construction, so each query copies the entries out afresh and the order of
// queries does not matter.
class Generated {
 public:
  explicit Generated(UdcModel model) { GenerateUdcTags(m_container, model); }

  std::vector<GeneratedTagEntry> Tags() const {
    // GetTag fills an entry that already exists, so the vector is given its full size first.
    std::vector<GeneratedTagEntry> tags(static_cast<std::size_t>(m_container.GetCount()));
    for (int i = 0; i < m_container.GetCount(); ++i) m_container.GetTag(i, tags[static_cast<std::size_t>(i)]);
    return tags;
  }
  // Counts tags by group path. A group without tags has no key, so comparing the whole map also
  // shows that there is no unexpected group.
  std::map<std::string, int> Groups() const {
    std::map<std::string, int> groups;
    for (const GeneratedTagEntry& tag : Tags()) ++groups[Narrow(tag.groupPath)];
    return groups;
  }
  // The tag of the group at the address, if there is one.
  std::optional<GeneratedTagEntry> At(const std::string& group, const std::string& address) const {
    // Both texts must match exactly: "400063.01" is found, "400063.1" is not. The first match is
    // returned, so a second tag at the same place in the same group would go unnoticed here.
    for (const GeneratedTagEntry& tag : Tags()) {
      if (Narrow(tag.groupPath) == group && Narrow(tag.address) == address) return tag;
    }
    return std::nullopt;
  }

 private:
  CTagDatabaseContainer m_container{64};
};

// Checks the row filters by their totals. UDC2500 keeps 71 - 22 = 49 integer rows and UDC3500 71 -
// 10 = 61; the float table has 50 rows, and 48 without the two that UDC2500 lacks.
TEST(UdcTagGenerator, EachModelGetsTheRowsItHas) {
  // 71 integer rows: 22 only on UDC3200 and UDC3500, 10 only on UDC2500; LSP3 and Alg1Bias
  // floats not on UDC2500.
  EXPECT_EQ(Generated(UdcModel::Udc2500).Groups(), (std::map<std::string, int>{{"DigitalInputs", 2},
                                                                               {"DigitalOutputs", 4},
                                                                               {"FloatRegisters", 48},
                                                                               {"IntegerRegisters", 49},
                                                                               {"SPProgramming", 55}}));
  EXPECT_EQ(Generated(UdcModel::Udc3500).Groups(), (std::map<std::string, int>{{"DigitalInputs", 2},
                                                                               {"DigitalOutputs", 4},
                                                                               {"FloatRegisters", 50},
                                                                               {"IntegerRegisters", 61},
                                                                               {"SPProgramming", 55}}));
}

// The same tag name sits at different registers: AutoManState is at 400251 on UDC2500 and at
// 400059 on UDC3500. Each model is also checked for having nothing at the other's address, so a
// row given to both would fail.
TEST(UdcTagGenerator, TheStateRegistersSitWhereTheModelKeepsThem) {
  const Generated udc2500(UdcModel::Udc2500);
  const Generated udc3500(UdcModel::Udc3500);
  // The ASSERT comes before the next line's dereference, because At returns an empty optional when
  // no tag is there.
  ASSERT_TRUE(udc2500.At("IntegerRegisters", "400251"));
  EXPECT_EQ(Narrow(udc2500.At("IntegerRegisters", "400251")->name), "AutoManState");
  EXPECT_FALSE(udc2500.At("IntegerRegisters", "400059"));
  EXPECT_FALSE(udc2500.At("FloatRegisters", "400141")) << "no LSP3";
  EXPECT_FALSE(udc2500.At("FloatRegisters", "400159")) << "no Alg1Bias";
  ASSERT_TRUE(udc3500.At("IntegerRegisters", "400059"));
  EXPECT_EQ(Narrow(udc3500.At("IntegerRegisters", "400059")->name), "AutoManState");
  EXPECT_FALSE(udc3500.At("IntegerRegisters", "400251"));
  ASSERT_TRUE(udc3500.At("IntegerRegisters", "400039"));
  EXPECT_EQ(Narrow(udc3500.At("IntegerRegisters", "400039")->name), "LSP3");
  EXPECT_EQ(udc3500.At("IntegerRegisters", "400039")->dataType, DATATYPE_WORD);
}

// Takes sample rows from each of the five tables, including bit addresses. Run and Hold, which are
// there to be written, have access 1, while status bits such as Status_End have 0.
TEST(UdcTagGenerator, RowsKeepTheirTypesAccessAndBits) {
  const Generated udc3200(UdcModel::Udc3200);
  struct Row {
    const char* group;
    const char* address;
    const char* name;
    DATATYPE type;
    DWORD access;
  };
  // Bits in addresses count from 0 and segments in names from 1, so bit 11 of 408002 belongs to
  // PrgStartSeg_12.
  const Row rows[] = {
      {"DigitalOutputs", "000001", "Output1", DATATYPE_BOOLEAN, 0},
      {"DigitalInputs", "100002", "Input2", DATATYPE_BOOLEAN, 0},
      {"IntegerRegisters", "400001", "PV", DATATYPE_SHORT, 0},
      {"IntegerRegisters", "400063.01", "LoopStatus_SP", DATATYPE_BOOLEAN, 0},
      {"IntegerRegisters", "400016", "Alarm1Action_Register", DATATYPE_WORD, 0},
      {"IntegerRegisters", "400022", "LSP1", DATATYPE_SHORT, 1},
      {"FloatRegisters", "400071", "Output", DATATYPE_FLOAT, 1},
      {"FloatRegisters", "406145", "AnalogInp1", DATATYPE_FLOAT, 0},
      {"SPProgramming", "407693", "Run", DATATYPE_SHORT, 1},
      {"SPProgramming", "407694", "Hold", DATATYPE_SHORT, 1},
      {"SPProgramming", "407692.03", "Status_End", DATATYPE_BOOLEAN, 0},
      {"SPProgramming", "408002.11", "PrgStartSeg_12", DATATYPE_BOOLEAN, 1},
      {"SPProgramming", "410333", "Seg12SoakSpValue", DATATYPE_FLOAT, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    const std::optional<GeneratedTagEntry> tag = udc3200.At(row.group, row.address);
    // A missing row ends the whole test here, since the checks below need the tag; the trace names
    // its address.
    ASSERT_TRUE(tag);
    EXPECT_EQ(Narrow(tag->name), row.name);
    EXPECT_EQ(tag->dataType, row.type);
    EXPECT_EQ(tag->access, row.access);
    EXPECT_EQ(tag->scanRate, 500u);
  }
  EXPECT_EQ(Narrow(udc3200.At("SPProgramming", "407693")->description), "Write 1 to Run");
}

}  // namespace
}  // namespace nx::udc
