#include "report/report_file.h"

#include "report/unfinished_report.h"
#include "text/cp1250.h"
#include "text/error.h"
#include "text/terminal_safe.h"

namespace zestawnica {

namespace {

constexpr size_t kBufferSize = 1 << 16;

}  // namespace

ReportFile::ReportFile(WriteFunction write) : write_(write != nullptr ? write : WriteToFile) {}

ReportFile::~ReportFile() { Abandon(); }

void ReportFile::Abandon() {
  const EndingSignalsHeld held;
  file_.RemoveUnfinished();
  WithdrawUnfinishedReport(unfinished_entry_);
  unfinished_entry_ = -1;
  file_.Discard();
  finished_ = false;
  buffer_.clear();
}

void ReportFile::Fail(int err) {
  Abandon();
  throw InOutError::FromErrno(err);
}

void ReportFile::Open(const std::string& path) {
  Abandon();
  if (file_.Reach(path)) {
    const EndingSignalsHeld held;
    file_.OpenReplacing();
    unfinished_entry_ = PublishUnfinishedReport(file_.leftovers());
  }
  buffer_.reserve(kBufferSize);
}

void ReportFile::OpenDescriptor(int fd) {
  Abandon();
  file_.OpenDescriptor(fd);
  buffer_.reserve(kBufferSize);
}

bool ReportFile::SameFileAs(const ReportFile& other) const {
  return file_.identity().known() && file_.identity() == other.file_.identity();
}

void ReportFile::WriteLine(std::initializer_list<std::string_view> pieces) {
  if (!file_.is_open()) throw InOutError(kFileNotOpen);
  for (std::string_view piece : pieces) buffer_.append(piece);
  buffer_.append("\r\n");
  if (buffer_.size() >= kBufferSize) Flush();
}

void ReportFile::WriteBytes(std::string_view bytes) {
  if (!file_.is_open()) throw InOutError(kFileNotOpen);
  Flush();
  Emit(bytes);
}

void ReportFile::Flush() {
  if (mark_pending_) {
    WriteAll("\xEF\xBB\xBF");
    mark_pending_ = false;
  }
  if (encoding_ == ReportEncoding::kUtf8) {
    Emit(Cp1250ToUtf8(buffer_));
  } else {
    Emit(buffer_);
  }
  buffer_.clear();
}

void ReportFile::Emit(std::string_view text) {
  // What a terminal receives, it may take for commands: the report's text
  // from the files is shown there as messages show it.
  if (!file_.to_terminal()) {
    WriteAll(text);
  } else if (encoding_ == ReportEncoding::kUtf8) {
    WriteAll(TerminalSafeLines(text));
  } else if (file_.shows_characters()) {
    // A console shows the characters whatever the encoding asked for.
    WriteAll(TerminalSafeLines(Cp1250ToUtf8(text)));
  } else {
    // Escaped as characters, the text keeps its code page for a terminal
    // that reads it: the escapes are ASCII, every other character was the
    // code page's.
    const std::string safe = TerminalSafeLines(Cp1250ToUtf8(text));
    WriteAll(Utf8ToCp1250(safe).value_or(safe));
  }
}

void ReportFile::WriteAll(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t written = 0;
    if (const int err = write_(file_.handle(), bytes.data() + done, bytes.size() - done, &written)) Fail(err);
    done += written;
  }
}

void ReportFile::Finish() {
  if (!file_.is_open()) throw InOutError(kFileNotOpen);
  Flush();
  if (const int err = file_.Finish()) Fail(err);
  finished_ = true;
}

void ReportFile::Commit() {
  if (!finished_) throw InOutError(kFileNotOpen);
  finished_ = false;
  if (!file_.replaces()) return;
  const EndingSignalsHeld held;
  if (const int err = file_.Replace()) Fail(err);
  WithdrawUnfinishedReport(unfinished_entry_);
  unfinished_entry_ = -1;
  file_.Discard();
}

}  // namespace zestawnica
