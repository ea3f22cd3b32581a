// What the window asks of the desktop: its modal boxes, the file dialogs,
// the program that opens a file, the user's folders. The window reaches
// them only through this, so that its tests answer in the user's place.
#ifndef ZESTAWNICA_APP_WIN32_WINDOW_DESK_H_
#define ZESTAWNICA_APP_WIN32_WINDOW_DESK_H_

#include <windows.h>

#include <string>
#include <vector>

namespace zestawnica::win32 {

enum class BoxIcon { kInformation, kWarning, kError };

// A file dialog's question: its caption (empty: the system's), its
// filter's entries ("Działki (*.edz)", "*.edz"), the folder it starts in
// and the name it proposes; a save dialog's suffix for a name without one.
struct FileQuestion {
  std::wstring title;
  std::wstring kind_name;
  std::wstring kind_pattern;
  std::wstring folder;
  std::wstring proposed;
  std::wstring suffix;
};

class WindowDesk {
 public:
  virtual ~WindowDesk() = default;

  // Shows a modal box over owner, captioned caption, with text, icon, OK
  // (the default, and the answer to Escape and a close) and the buttons
  // extras beside it ("&" before an Alt key), and waits. Returns the
  // position in extras of the button pressed, -1 for OK.
  virtual int ShowBox(HWND owner, const std::wstring& caption, const std::wstring& text, BoxIcon icon,
                      const std::vector<std::wstring>& extras) = 0;
  // Asks for an existing file to open, or a file to save; returns its full
  // name, empty when cancelled.
  virtual std::wstring AskOpenName(HWND owner, const FileQuestion& question) = 0;
  virtual std::wstring AskSaveName(HWND owner, const FileQuestion& question) = 0;
  // Hands file to its default program, without waiting; false when none
  // could be started.
  virtual bool OpenFile(const std::wstring& file) = 0;
  // The user's documents folder.
  virtual std::wstring DocumentsFolder() = 0;
};

// The desktop itself: task dialogs, the common file dialogs, the shell.
class SystemDesk : public WindowDesk {
 public:
  int ShowBox(HWND owner, const std::wstring& caption, const std::wstring& text, BoxIcon icon,
              const std::vector<std::wstring>& extras) override;
  std::wstring AskOpenName(HWND owner, const FileQuestion& question) override;
  std::wstring AskSaveName(HWND owner, const FileQuestion& question) override;
  bool OpenFile(const std::wstring& file) override;
  std::wstring DocumentsFolder() override;
};

}  // namespace zestawnica::win32

#endif  // ZESTAWNICA_APP_WIN32_WINDOW_DESK_H_
