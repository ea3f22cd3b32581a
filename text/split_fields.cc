#include "text/split_fields.h"

#include "platform/byte_masks.h"

namespace zestawnica {

namespace {

// SplitFields for a delimiter of one byte c and a text that is not empty,
// in one pass over the text: sixteen bytes at a time, every delimiter of a
// block found at once. Hands each field to emit, in order.
template <typename Emit>
void SplitAtByte(char c, std::string_view text, int32_t maximum, Emit&& emit) {
  const char* const d = text.data();
  const size_t n = text.size();
  size_t splits_left = maximum > 0 ? static_cast<size_t>(maximum) - 1 : SIZE_MAX;
  size_t field_start = 0;
  size_t i = 0;
  for (; i + 16 <= n && splits_left > 0; i += 16) {
    for (uint32_t found = ByteBlock<16>(d + i).Equal(c); found != 0 && splits_left > 0; found &= found - 1) {
      const size_t at = i + __builtin_ctz(found);
      emit(std::string_view(d + field_start, at - field_start));
      field_start = at + 1;
      --splits_left;
    }
  }
  // The last bytes, fewer than sixteen, as the top of the block that ends
  // the text.
  if (i < n && n >= 16 && splits_left > 0) {
    const size_t base = n - 16;
    uint32_t found = ByteBlock<16>(d + base).Equal(c) & (0xFFFFu << (i - base));
    for (; found != 0 && splits_left > 0; found &= found - 1) {
      const size_t at = base + __builtin_ctz(found);
      emit(std::string_view(d + field_start, at - field_start));
      field_start = at + 1;
      --splits_left;
    }
    i = n;
  }
  for (; i < n && splits_left > 0; ++i) {
    if (d[i] != c) continue;
    emit(std::string_view(d + field_start, i - field_start));
    field_start = i + 1;
    --splits_left;
  }
  // The last field takes the rest: empty behind a final delimiter.
  emit(std::string_view(d + field_start, n - field_start));
}

}  // namespace

void SplitFields(std::string_view delimiter, std::string_view text,
                 int32_t maximum, std::vector<std::string_view>* fields) {
  fields->clear();
  if (text.empty() || maximum < 0) {
    fields->emplace_back();
    return;
  }
  if (delimiter.empty()) {
    fields->push_back(text);
    return;
  }
  if (delimiter.size() == 1) {
    SplitAtByte(delimiter[0], text, maximum, [&](std::string_view field) { fields->push_back(field); });
    return;
  }
  size_t position = 0;
  while (position != text.size()) {
    const size_t occurrence = text.find(delimiter, position);
    const bool last = occurrence == std::string_view::npos ||
                      (maximum > 0 && fields->size() == static_cast<size_t>(maximum) - 1);
    const size_t end = last ? text.size() : occurrence;
    fields->push_back(text.substr(position, end - position));
    if (last) break;
    position = end + delimiter.size();
    if (position == text.size()) fields->emplace_back();
  }
}

size_t SplitFieldsInto(char delimiter, std::string_view text, int32_t maximum,
                       std::string_view* fields) {
  if (text.empty()) {
    fields[0] = std::string_view();
    return 1;
  }
  size_t count = 0;
  SplitAtByte(delimiter, text, maximum, [&](std::string_view field) { fields[count++] = field; });
  return count;
}

}  // namespace zestawnica
