// A view of text whose bytes may be read past its end, where they mean
// nothing: a short text such as a key or a field can then be read as one
// 64-bit word, without a copy or a load for each size.
#ifndef ZESTAWNICA_TEXT_PADDED_VIEW_H_
#define ZESTAWNICA_TEXT_PADDED_VIEW_H_

#include <cstddef>
#include <string_view>

namespace zestawnica {

class PaddedView {
 public:
  // Bytes that may be read behind the end of every padded view: a word's
  // worth, whatever the view's size.
  static constexpr size_t kPadding = 8;

  // view, which lies in bytes that may be read kReadableBehind bytes past
  // the end of any view into them: a loaded text's, with
  // LoadedText::kReadableFromLine.
  template <size_t kReadableBehind>
  static PaddedView FollowedBy(std::string_view view) {
    static_assert(kReadableBehind >= kPadding);
    return PaddedView(view);
  }

  const char* data() const { return view_.data(); }
  size_t size() const { return view_.size(); }
  operator std::string_view() const { return view_; }

 private:
  explicit PaddedView(std::string_view view) : view_(view) {}

  std::string_view view_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_PADDED_VIEW_H_
