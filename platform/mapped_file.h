// A regular file's bytes mapped read-only into memory, kept unchanged for
// as long as they are held, without copying them.
//
// A read lease keeps the file from changing under the mapping: when another
// program opens the file to write to it, or cuts it short, the system asks
// for the lease back and holds that program until it is returned. The
// mapping is then first turned into a private copy of its bytes at the same
// address, so every view into it stays valid and unchanged, and only then
// is the lease returned. Where no memory is left for the copy, zeros take
// the bytes' place instead (views stay safe to read) and lost() says so.
//
// The portable build (ZESTAWNICA_PORTABLE) maps no file: Map always
// refuses, and the caller reads the file instead.
#ifndef ZESTAWNICA_PLATFORM_MAPPED_FILE_H_
#define ZESTAWNICA_PLATFORM_MAPPED_FILE_H_

#include <cstddef>

namespace zestawnica {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { Unmap(); }

  // Zero bytes that follow the mapped file's bytes, at least.
  static constexpr size_t kZerosBehind = 128;

  // Maps fd, a regular file of size bytes open for reading, followed by
  // kZerosBehind zero bytes. Returns false, holding nothing, when the file
  // cannot be held unchanged this way: it is open for writing elsewhere,
  // belongs to another user, lies on a file system without leases, or its
  // size is no longer size. fd stays the caller's.
  bool Map(int fd, size_t size);

  // Gives the mapping and the lease back.
  void Unmap();

  // The mapped bytes, or nullptr when nothing is mapped.
  const char* data() const { return data_; }

  // Whether the bytes were lost: the file was changed and no memory was
  // left for their copy, so that zeros stand in their place.
  bool lost() const;

 private:
  char* data_ = nullptr;
  size_t length_ = 0;
  int slot_ = -1;  // this mapping's place in the table the lease signal reads
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_MAPPED_FILE_H_
