#include "app/error_box.h"

namespace zestawnica {

std::string ApplicationTitleStem(const std::string& program_path) {
  const size_t slash = program_path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? program_path : program_path.substr(slash + 1);
  return name.substr(0, name.find('.'));
}

std::string ErrorBoxText(const std::string& message, const std::string& detail) {
  std::string text = message;
  // Every byte of a character past ASCII is above ".", and so is the
  // character.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  if (!detail.empty()) text += '\n' + detail;
  return text;
}

}  // namespace zestawnica
