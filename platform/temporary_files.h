// Folders the program writes into, and a file of its own in one: the
// folder of temporary files and its room, whether a folder takes new
// files, and a temporary file that a library writes by its name. Paths are
// UTF-8; errors are the core's codes (text/error.h), 0 meaning none.
#ifndef ZESTAWNICA_PLATFORM_TEMPORARY_FILES_H_
#define ZESTAWNICA_PLATFORM_TEMPORARY_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/output_file.h"

namespace zestawnica {

// The folder of temporary files: on POSIX the one TMPDIR names, where it
// names one by an absolute path, else /tmp; on Windows the user's, named
// so that a library that opens files in the ANSI code page reaches it.
std::string TemporaryFolder();

// Whether this process may create files in folder (empty: the working
// folder): 0, or why not.
int CheckCanCreateFiles(const std::string& folder);

// Sets *bytes to what folder's file system has free for this user (root
// counting the blocks kept for it).
int FreeBytesIn(const std::string& folder, uint64_t* bytes);

// A file made for a library to write by its name and the program to read
// back, gone with this object.
class TemporaryFile {
 public:
  TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  // Makes the file, empty: in memory where the system can, else in the
  // folder of temporary files.
  int Create();
  // The name under which the library opens the file.
  const std::string& name() const { return name_; }
  // What the file leaves should the program end while the library writes
  // it: its name in the folder of temporary files (Windows); nothing for a
  // file in memory, which goes with the program.
  const Leftovers& leftovers() const { return leftovers_; }
  // Tells that the library has written and closed the file: from then on
  // the system removes it however the program ends.
  void MarkWritten();
  // Reads at most size bytes at offset into bytes; *got is 0 at the end.
  int ReadAt(uint64_t offset, char* bytes, size_t size, size_t* got) const;

 private:
  intptr_t handle_;  // a descriptor or a HANDLE
  std::string name_;
  Leftovers leftovers_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_TEMPORARY_FILES_H_
