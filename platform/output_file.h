// A file the program writes a report into, as the system reaches it by its
// name: a file written in place (a terminal, a pipe, a device that takes
// characters), or a regular file replaced whole, through a temporary file
// beside it that is put in its place only once complete. Paths are UTF-8.
#ifndef ZESTAWNICA_PLATFORM_OUTPUT_FILE_H_
#define ZESTAWNICA_PLATFORM_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace zestawnica {

// An open file: a descriptor, or a HANDLE.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Which file a name or a handle reaches, whatever led to it: its device and
// inode, or its volume's serial number and its index there. All zero: none.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;

  bool known() const { return index != 0; }
  bool operator==(const FileIdentity&) const = default;
};

// Writes at most size bytes of data to file, setting *written to how many
// went: 0, or the core's code of the error (text/error.h). Replaceable, to
// simulate failures. A Windows console takes UTF-8 text, whole characters,
// and shows them as characters whatever its code page.
using WriteFunction = int (*)(FileHandle file, const char* data, size_t size, size_t* written);
int WriteToFile(FileHandle file, const char* data, size_t size, size_t* written);

// Whether a terminal takes a report's text in UTF-8 whatever the report's
// encoding (a Windows console, through WriteToFile), rather than as the
// report's own bytes (a POSIX terminal, which reads its own code page).
#ifdef _WIN32
inline constexpr bool kTerminalTakesUtf8 = true;
#else
inline constexpr bool kTerminalTakesUtf8 = false;
#endif

// A report is never written raw onto a disk: it would destroy the file
// system there.
inline constexpr char kBlockDeviceRefusal[] = "to jest urządzenie blokowe (dysk); raportu nie zapisuję wprost na dysk";

// The longest name the leftovers of a report keep.
inline constexpr size_t kLongestLeftoverName = 4095;

// What a report replaced whole leaves behind should the program end while
// it is written, in plain memory that a signal handler may read: its
// temporary file and the name it created for itself (empty when it did
// not), in the folder held open as folder, while that name is still the
// empty file of identity. On Windows the names are whole paths, and a
// temporary file that a library writes by its name leaves its own.
struct Leftovers {
  FileHandle folder = kNoFile;
  char temporary_name[kLongestLeftoverName + 1] = {};
  char created_name[kLongestLeftoverName + 1] = {};
  FileIdentity identity;
};

// Removes what leftovers name. Safe in a signal handler, and on the thread
// that Windows runs a console's interruption on; there it waits, ten
// seconds at the most, for a library to close the file it opened by its
// name, which no one may remove until then.
void RemoveLeftovers(const Leftovers& leftovers);

// The system's side of one report file.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Discard(); }

  // Looks path up, following links as far as the system lets any program
  // follow them, and opens what it reaches as any program would open it to
  // write, so that the system's protections and permissions apply:
  // - a character device, a FIFO, a socket, a pipe, or an open descriptor's
  //   name such as /dev/stdout: opened, to be written in place;
  // - a regular file, or nothing yet: returns true, to be replaced; the
  //   caller then calls OpenReplacing;
  // - a block device (a disk) or a folder: refused.
  // Throws InOutError, having changed nothing, when the report cannot go
  // there.
  bool Reach(const std::string& path);

  // Opens the temporary file beside the regular file (or free name) that
  // Reach found, and creates that name, empty, where it was free. An
  // earlier report's permissions carry over when it belongs to the user
  // who runs the program (on Windows never: the new report takes the
  // folder's, as any new file there does). Call with the ending signals
  // held, and publish leftovers() before releasing them. Throws
  // InOutError, having removed what it made.
  void OpenReplacing();

  // Starts a report written in place to the open C runtime descriptor
  // descriptor (standard output), which Finish leaves open. Throws
  // InOutError when it is a block device.
  void OpenDescriptor(int descriptor);

  bool is_open() const { return file_ != kNoFile; }
  FileHandle handle() const { return file_; }
  // Whether the report goes through a temporary file.
  bool replaces() const { return replaces_; }
  // Whether what the report is written to is a terminal (a console).
  bool to_terminal() const { return to_terminal_; }
  // The file at the report's name, or the one written in place.
  const FileIdentity& identity() const { return identity_; }
  const Leftovers& leftovers() const { return leftovers_; }

  // Makes a temporary file's bytes durable and closes the file (a
  // descriptor not this object's stays open): 0, or the code of the error.
  int Finish();

  // Puts the finished temporary file in place of the report's file: 0, or
  // the code of the error. Call with the ending signals held.
  int Replace();

  // Removes what a report not put in place left: its temporary file, and
  // a name OpenReplacing created; the folder stays open. Call with the
  // ending signals held.
  void RemoveUnfinished();

  // Closes what is open, after RemoveUnfinished. Call with the ending
  // signals held.
  void Discard();

 private:
  // Starts writing in place into file, this object's own when owned;
  // throws for a block device.
  void StartInPlace(FileHandle file, bool owned);
  // Forgets the file, closed and its leftovers removed.
  void Forget() {
    file_ = kNoFile;
    owned_ = false;
    to_terminal_ = false;
    identity_ = {};
    path_.clear();
    existed_ = false;
    replaces_ = false;
    folder_ = kNoFile;
    name_.clear();
    leftovers_ = Leftovers();
  }

  FileHandle file_ = kNoFile;
  bool owned_ = false;
  bool to_terminal_ = false;
  FileIdentity identity_;
  // A report replaced: the path Reach found and whether a file stood
  // there; then the report's name and the temporary file's, in the folder
  // held open (POSIX) or whole (Windows).
  std::string path_;
  bool existed_ = false;
  bool replaces_ = false;
  FileHandle folder_ = kNoFile;
  std::string name_;
  std::string temporary_name_;  // empty once the temporary file is gone
  // The temporary file once finished, where closing it would remove it
  // (Windows): open until put in place.
  FileHandle finished_temporary_ = kNoFile;
  bool created_ = false;  // OpenReplacing created the name: Discard removes it
  Leftovers leftovers_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_OUTPUT_FILE_H_
