#include "platform/console.h"

#include <iostream>
#include <string>
#include <string_view>

#include "platform/windows_support.h"

namespace zestawnica {

namespace {

HANDLE HandleOf(StandardStream stream) {
  return ::GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// The escape that clears a line from the cursor to its end.
constexpr std::string_view kClearToEnd = "\x1B[K";

// Text for a console, written as its characters (WriteConsoleW) whatever
// the console's code page: held until flushed, and a character cut by the
// end of what is held waits for its remaining bytes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {
    // A console that reads escapes clears lines itself; an older one has
    // it done here.
    DWORD mode = 0;
    escapes_ = ::GetConsoleMode(console, &mode) &&
               ::SetConsoleMode(console, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize size) override {
    pending_.append(bytes, static_cast<size_t>(size));
    return size;
  }
  int sync() override {
    std::string_view text(pending_);
    const size_t whole = text.size() - CutCharacterBytes(text);
    bool written = true;
    for (std::string_view rest = text.substr(0, whole); written && !rest.empty();) {
      const size_t escape = escapes_ ? std::string_view::npos : rest.find(kClearToEnd);
      written = Write(rest.substr(0, escape));
      if (escape == std::string_view::npos) break;
      ClearToEnd();
      rest.remove_prefix(escape + kClearToEnd.size());
    }
    pending_.erase(0, whole);
    return written ? 0 : -1;
  }

 private:
  // The bytes at the end of text that begin a character still to come.
  static size_t CutCharacterBytes(std::string_view text) {
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
      const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
      const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      return length > back ? back : 0;
    }
    return 0;
  }

  bool Write(std::string_view utf8) { return WriteToConsole(console_, utf8); }

  // Blanks the line from the cursor to its end, the cursor kept where it is.
  void ClearToEnd() {
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!::GetConsoleScreenBufferInfo(console_, &screen)) return;
    DWORD blanked = 0;
    ::FillConsoleOutputCharacterW(console_, L' ', static_cast<DWORD>(screen.dwSize.X - screen.dwCursorPosition.X),
                                  screen.dwCursorPosition, &blanked);
  }

  HANDLE console_;
  bool escapes_ = false;
  std::string pending_;
};

// A console's stream, made the first time it is asked for.
std::ostream& ConsoleStream(StandardStream stream) {
  if (stream == StandardStream::kOutput) {
    static ConsoleBuffer buffer(HandleOf(stream));
    static std::ostream out(&buffer);
    return out;
  }
  static ConsoleBuffer buffer(HandleOf(stream));
  // Messages show at once, as they do on the C library's error stream.
  static std::ostream err(&buffer);
  err.setf(std::ios::unitbuf);
  return err;
}

}  // namespace

bool IsTerminal(StandardStream stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(HandleOf(stream), &mode) != 0;
}

std::ostream& TextStream(StandardStream stream) {
  if (IsTerminal(stream)) return ConsoleStream(stream);
  return stream == StandardStream::kOutput ? std::cout : std::cerr;
}

}  // namespace zestawnica
