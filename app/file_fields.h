// The window's two file fields: what a field's text names, how a chosen
// file is written into it, and which field a file given to the window
// (on the command line, dropped on it) goes to. Names are UTF-8.
#ifndef ZESTAWNICA_APP_FILE_FIELDS_H_
#define ZESTAWNICA_APP_FILE_FIELDS_H_

#include <string>
#include <vector>

namespace zestawnica {

// The file name that a field's text stands for: the whole text when a file
// of exactly that name exists, else its first word, words being separated
// by blanks and a word in double quotes holding blanks.
std::string FileNameOfText(const std::string& text);

// The text a field shows for a chosen file: in double quotes when the name
// holds a blank.
std::string TextOfChosenFile(const std::string& file_name);

// The name the commands load for a field's file name: every double quote
// removed, and a file named "-" named by its folder too, so that it is the
// file and not the command line's standard input.
std::string LoadNameOf(const std::string& file_name);

// The existing folder, made absolute, in which file_name lies when it
// names one; empty for a bare name or a folder that does not exist.
std::string NamedFolder(const std::string& file_name);

// The kinds of file the fields take, told by the name's extension, letter
// case ignored: ".edz" parcels, ".acs" points.
enum class FileKind { kParcels, kPoints, kOther };
FileKind KindOfFile(const std::string& file_name);

// Files given to the window, shared out between its fields.
struct FieldFiles {
  std::string parcels;              // empty: the field keeps its text
  std::string points;               // likewise
  std::vector<std::string> others;  // left without a field, in order
};

// A file whose extension names a field goes there (the first of its kind),
// the others fill the fields left in order, the parcels field first: so
// "PARCELS POINTS" fill both, in whatever order a file manager passes
// them, and a points file given alone goes to the points field.
FieldFiles ShareOutFiles(const std::vector<std::string>& files);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_FILE_FIELDS_H_
