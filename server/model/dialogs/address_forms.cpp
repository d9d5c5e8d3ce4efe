#include "server/model/dialogs/address_forms.h"

#include <algorithm>
#include <string_view>

namespace nx::model {
namespace {

constexpr std::u16string_view kArraysMark = u"[r][c]";
constexpr std::u16string_view kLengthMark = u".n";
// The length an example string address is given.
constexpr std::u16string_view kExampleLength = u".10";

std::u16string Trimmed(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

// Runs of blanks as one blank.
std::u16string Collapsed(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (c != u' ' || (!out.empty() && out.back() != u' ')) out += c;
  }
  return Trimmed(out);
}

}  // namespace

std::vector<AddressForm> GroupAddressHints(const std::vector<AddressHintLine>& hints) {
  std::vector<AddressForm> forms;
  for (const AddressHintLine& hint : hints) {
    std::u16string text = Trimmed(hint.text);
    const std::u16string_view name = DataTypeName(hint.type);
    if (text.size() > name.size() && text.ends_with(name) && text[text.size() - name.size() - 1] == u' ') {
      text.resize(text.size() - name.size());
    }
    bool arrays = false;
    for (std::size_t mark = text.find(kArraysMark); mark != std::u16string::npos; mark = text.find(kArraysMark)) {
      text.erase(mark, kArraysMark.size());
      arrays = true;
    }
    const std::u16string range = Collapsed(text);
    if (range.empty()) continue;
    auto form = std::find_if(forms.begin(), forms.end(), [&](const AddressForm& f) { return f.range == range; });
    if (form == forms.end()) {
      const std::size_t dash = range.find(u'-');
      forms.push_back({.range = range, .lowest = Trimmed(std::u16string_view(range).substr(0, dash))});
      form = forms.end() - 1;
    }
    if (std::find(form->types.begin(), form->types.end(), hint.type) == form->types.end()) {
      form->types.push_back(hint.type);
    }
    form->arrays = form->arrays || arrays;
  }
  return forms;
}

std::u16string ExampleCandidate(const AddressForm& form) {
  if (!form.lowest.ends_with(kLengthMark)) return form.lowest;
  return form.lowest.substr(0, form.lowest.size() - kLengthMark.size()) + std::u16string(kExampleLength);
}

}  // namespace nx::model
