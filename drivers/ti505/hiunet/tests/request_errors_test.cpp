/*
 * Checks that each pair of request form and error class leads to a message of its own, and that
 * the message's printf conversions fit the arguments it is logged with. The main loop loads the
 * text for each pair from the string table, and Conversions reduces it to its conversion letters
 * for comparison with the form's shape. A mismatch would make the formatting read an argument as
 * the wrong type.
 */
#include "drivers/ti505/hiunet/request_errors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/resources/string_table.h"

namespace nx::ti505 {
namespace {

// The conversions of a printf text, their letters in order.
std::string Conversions(const std::u16string& text) {
  std::string letters;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'%') continue;
    // Digits after the percent sign are a zero flag or a width and are skipped, so "%s 0x%04X"
    // gives "sX".
    std::size_t at = i + 1;
    while (at < text.size() && (text[at] == u'0' || (text[at] >= u'1' && text[at] <= u'9'))) ++at;
    if (at < text.size()) letters.push_back(static_cast<char>(text[at]));
    // The loop's own increment then steps past the letter, which is therefore not looked at again
    // as the start of a conversion.
    i = at;
  }
  return letters;
}

TEST(TiwayRequestErrors, EveryFormAndClassHasATextOfItsShape) {
  // The arguments each form is logged with, and what each class's text names.
  const char* const shapes[kRequestErrorForms] = {"ssX", "dssX", "ddsX", "dssX", "ddsX"};
  const char16_t* const names[kRequestErrorClasses] = {u"Adapter Error 0x", u"Secondary Error: 0x", u"MRSW Error: 0x",
                                                       u"Task Error: 0x", u"Framing Error"};
  std::set<UINT> ids;
  for (int form = 0; form < kRequestErrorForms; ++form) {
    for (int errorClass = 0; errorClass < kRequestErrorClasses; ++errorClass) {
      const UINT id =
          RequestErrorMessage(static_cast<RequestErrorForm>(form), static_cast<RequestErrorClass>(errorClass));
      ids.insert(id);
      const auto text = resources::LoadString(nullptr, id);
      ASSERT_TRUE(text.has_value()) << id;
      std::string shape = shapes[form];
      // A framing error has no code; a tag's Task read names the tag.
      if (errorClass == static_cast<int>(RequestErrorClass::Framing)) shape.pop_back();
      if (id == 2534) shape = "sdsX";
      EXPECT_EQ(Conversions(*text), shape) << id;
      EXPECT_NE(text->find(names[errorClass]), std::u16string::npos) << id;
    }
  }
  // Two pairs that shared a message would leave the set smaller than forms times classes.
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kRequestErrorForms * kRequestErrorClasses));
  // Some forms have the same shape, so the loop above would not notice their messages being
  // exchanged; these fixed numbers would.
  EXPECT_EQ(RequestErrorMessage(RequestErrorForm::BlockRead, RequestErrorClass::Framing), 2542u);
  EXPECT_EQ(RequestErrorMessage(RequestErrorForm::DeactivatedMacroRead, RequestErrorClass::Secondary), 2515u);
  EXPECT_EQ(RequestErrorMessage(RequestErrorForm::DeactivatedBlockRead, RequestErrorClass::Task), 2534u);
}

}  // namespace
}  // namespace nx::ti505
