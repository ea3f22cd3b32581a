// The portable build maps no file: every file is read instead.
#include "platform/mapped_file.h"

namespace zestawnica {

bool MappedFile::Map(int, size_t) { return false; }

void MappedFile::Unmap() {}

bool MappedFile::lost() const { return false; }

}  // namespace zestawnica
