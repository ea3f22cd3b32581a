/*
 * Turns the text of a file field into a file name and back, and decides which field takes which
 * file. Names are UTF-8 strings throughout and become library paths only inside the helpers,
 * through PathOf and Utf8Of. Reading a field's text may ask the disk whether a file exists, so its
 * result can change as files come and go.
 */
#include "app/file_fields.h"

#include <filesystem>
#include <system_error>

#include "load/loaded_text.h"
#include "text/text.h"

namespace zestawnica {

namespace {

// A UTF-8 name as the standard library's path, whichever code page the
// system's narrow calls use.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

bool IsFile(const std::string& name) {
  std::error_code ignored;
  // With an error code the query returns false instead of throwing, so a name that cannot be
  // examined counts as no file.
  return std::filesystem::is_regular_file(PathOf(name), ignored);
}

// The extension's letters in lower case (ASCII: the kinds' are).
std::string LowerExtension(const std::string& file_name) {
  std::string extension = Utf8Of(PathOf(file_name).extension());
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

}  // namespace

std::string FileNameOfText(const std::string& text) {
  if (!text.empty() && IsFile(text)) return text;
  std::string word;
  bool quoted = false;
  // Empty or all-blank text gives npos here, so the loop does not run and the word stays empty.
  size_t at = text.find_first_not_of(' ');
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      // A quote is dropped and only switches whether blanks count, without ending the word: x"y
      // z"w v gives xy zw.
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      break;
    } else {
      word += c;
    }
  }
  return word;
}

std::string TextOfChosenFile(const std::string& file_name) {
  return file_name.find(' ') == std::string::npos ? file_name : '"' + file_name + '"';
}

std::string LoadNameOf(const std::string& file_name) {
  std::string storage;
  // The quotes go first, so that a quoted "-" is recognised below as well.
  const std::string name(RemoveQuotes(file_name, &storage));
  return name == OpenedFile::kStandardInputName ? "./" + name : name;
}

std::string NamedFolder(const std::string& file_name) {
  const std::filesystem::path path = PathOf(file_name);
  // This must come before absolute(), which would give a bare name the current folder as its
  // parent.
  if (!path.has_parent_path()) return std::string();
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path().lexically_normal();
  if (error || !std::filesystem::is_directory(folder, error)) return std::string();
  std::string named = Utf8Of(folder);
  // "/a/b/" names the folder b, which lexically_normal leaves with its slash.
  if (named.size() > 1 && (named.back() == '/' || named.back() == '\\') && folder.has_relative_path()) {
    // A root such as "/" or "C:\" has no relative part and keeps its slash.
    named.pop_back();
  }
  return named;
}

FileKind KindOfFile(const std::string& file_name) {
  // Only the last extension counts: "a.edz.txt" gives ".txt" and so kOther.
  const std::string extension = LowerExtension(file_name);
  if (extension == ".edz") return FileKind::kParcels;
  if (extension == ".acs") return FileKind::kPoints;
  return FileKind::kOther;
}

FieldFiles ShareOutFiles(const std::vector<std::string>& files) {
  FieldFiles shared;
  for (const std::string& file : files) {
    const FileKind kind = KindOfFile(file);
    std::string* field = kind == FileKind::kParcels ? &shared.parcels
                         : kind == FileKind::kPoints ? &shared.points
                                                     : nullptr;
    if (field != nullptr && field->empty()) {
      *field = file;
    } else {
      shared.others.push_back(file);
    }
  }
  // This waits until every file has been seen, so a file without a known extension cannot take a
  // field that a later one names: "x.txt", "p.acs" leaves points to p.acs and gives x.txt to
  // parcels.
  for (std::string* field : {&shared.parcels, &shared.points}) {
    if (field->empty() && !shared.others.empty()) {
      *field = shared.others.front();
      shared.others.erase(shared.others.begin());
    }
  }
  return shared;
}

}  // namespace zestawnica
