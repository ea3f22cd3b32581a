/*
 * Swaps the function table for the whole process through one atomic pointer.
 */
#include "report/xlsx_library.h"

#include <atomic>

namespace zestawnica {

namespace {

// Not owned; null means no replacement.
std::atomic<const XlsxLibrary*> replaced{nullptr};

}  // namespace

const XlsxLibrary& Xlsx() {
  // Pairs with the constructor's release store, so the table's members are visible too.
  const XlsxLibrary* replacement = replaced.load(std::memory_order_acquire);
  return replacement != nullptr ? *replacement : ProgramXlsx();
}

XlsxReplacement::XlsxReplacement(const XlsxLibrary& replacement) {
  replaced.store(&replacement, std::memory_order_release);
}

XlsxReplacement::~XlsxReplacement() { replaced.store(nullptr, std::memory_order_release); }

}  // namespace zestawnica
