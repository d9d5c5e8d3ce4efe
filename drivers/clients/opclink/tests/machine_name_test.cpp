#include "drivers/clients/opclink/machine_name.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::opclink {
namespace {

using Kind = MachineName::Kind;

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(OpcLinkMachineName, DottedAddressesAreStoredPlainAndOtherTextsAsNames) {
  struct Case {
    const char16_t* typed;
    Kind kind;
    const char16_t* stored;  // for addresses and names
  };
  for (const Case& c : {
           Case{u" 192.168.001.010 ", Kind::kAddress, u"192.168.1.10"},
           Case{u"1 2.3.4.5", Kind::kAddress, u"12.3.4.5"},
           Case{u"10 . 0 . 0 . 1", Kind::kAddress, u"10.0.0.1"},
           Case{u"\t1.2.3.4\t", Kind::kAddress, u"1.2.3.4"},
           Case{u"0.0.0.1", Kind::kAddress, u"0.0.0.1"},
           Case{u"256.1.1.1", Kind::kBadAddress, nullptr},
           Case{u"1.1.1.256", Kind::kBadAddress, nullptr},
           Case{u"0.0.0.0", Kind::kBadAddress, nullptr},
           Case{u"255.255.255.255", Kind::kBadAddress, nullptr},
           Case{u"1234.1.1.1", Kind::kComputer, u"1234.1.1.1"},
           Case{u"1.1.1.1234", Kind::kComputer, u"1.1.1.1234"},
           Case{u"a.b.c.d", Kind::kComputer, u"a.b.c.d"},
           Case{u"1.2.3", Kind::kComputer, u"1.2.3"},
           Case{u"1.2.3.", Kind::kComputer, u"1.2.3."},
           Case{u"1.2.3.4.5", Kind::kComputer, u"1.2.3.4.5"},
           Case{u"1.2.3.4 5", Kind::kComputer, u"1.2.3.4 5"},
           Case{u"1..2.3", Kind::kComputer, u"1..2.3"},
           Case{u".1.2.3.4", Kind::kComputer, u".1.2.3.4"},
           Case{u"PC1", Kind::kComputer, u"PC1"},
           Case{u"", Kind::kComputer, u""},
       }) {
    SCOPED_TRACE(Narrow(c.typed));
    const MachineName read = ReadMachineName(c.typed);
    EXPECT_EQ(read.kind, c.kind);
    if (c.stored != nullptr) {
      EXPECT_EQ(Narrow(read.text), Narrow(c.stored));
    }
  }
}

}  // namespace
}  // namespace nx::opclink
