/*
 * Cuts a text at its delimiters into views of that text, which must outlive them; SplitString
 * first ends the text at its first NUL byte.
 */
#include "funkcje/split_string.h"

#include "funkcje/text.h"

namespace zestawnica {

void SplitFields(std::string_view delimiter, std::string_view text,
                 int32_t maximum, std::vector<std::string_view>* fields) {
  fields->clear();
  if (text.empty() || maximum < 0) {
    fields->emplace_back();
    return;
  }
  // An empty delimiter would be found again and again without moving on, so the text stays whole.
  if (delimiter.empty()) {
    fields->push_back(text);
    return;
  }
  size_t position = 0;
  while (position != text.size()) {
    const size_t occurrence = delimiter.size() == 1 ? FindByte(text, delimiter[0], position)
                                                    : text.find(delimiter, position);
    // With "a,b,c" and maximum 2, one field is held on reaching "b", so the rest, "b,c", becomes
    // the last; 0 sets no limit.
    const bool last = occurrence == std::string_view::npos ||
                      (maximum > 0 && fields->size() == static_cast<size_t>(maximum) - 1);
    const size_t end = last ? text.size() : occurrence;
    fields->push_back(text.substr(position, end - position));
    if (last) break;
    position = end + delimiter.size();
    // A delimiter at the very end leaves an empty field: "a," gives "a" and "".
    if (position == text.size()) fields->emplace_back();
  }
}

TMyStringArray SplitString(std::string_view delimiter, std::string_view text,
                           int32_t maximum) {
  std::vector<std::string_view> views;
  SplitFields(delimiter, text.substr(0, text.find('\0')), maximum, &views);
  return TMyStringArray(views.begin(), views.end());
}

}  // namespace zestawnica
