// The window program for Windows: zestawnica [PARCELS [POINTS]], the files
// filling the window's fields as they would on Linux; Explorer's "Open
// with" passes the chosen files so. A program without a console answers
// --help, --version and a wrong option in a box.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/win32/main_window.h"
#include "app/window_command_line.h"
#include "app/win32/window_desk.h"
#include "app/working_data.h"
#include "platform/windows_support.h"

namespace {

// The words of the command line after the program's name.
std::vector<std::string> WordsOfCommandLine() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> utf8;
  for (int at = 1; words != nullptr && at < count; ++at) utf8.push_back(zestawnica::Utf8(words[at]));
  LocalFree(words);
  return utf8;
}

// Answers the command line in a box captioned title, for what it asks
// other than opening the window; returns the exit code, or -1 to open it.
int AnswerInBox(const zestawnica::WindowCommandLine& asked, const std::wstring& title) {
  using Action = zestawnica::WindowCommandLine::Action;
  switch (asked.action) {
    case Action::kHelp:
      MessageBoxW(nullptr, zestawnica::Utf16(zestawnica::kWindowHelp).c_str(), title.c_str(), MB_OK);
      return 0;
    case Action::kVersion:
      MessageBoxW(nullptr, zestawnica::Utf16(zestawnica::WindowVersion()).c_str(), title.c_str(), MB_OK);
      return 0;
    case Action::kUsageError:
      MessageBoxW(nullptr, zestawnica::Utf16(asked.error + "\nOpis opcji: zestawnica --help").c_str(), title.c_str(),
                  MB_OK | MB_ICONERROR);
      return 2;
    case Action::kOpen:
      return -1;
  }
  return -1;
}

std::wstring ProgramPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The file dialogs and the shell's "open" want a single-threaded apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  zestawnica::win32::MainWindow::Setup setup;
  setup.program_path = ProgramPath();
  const zestawnica::WindowCommandLine asked = zestawnica::ParseWindowCommandLine(WordsOfCommandLine());
  if (const int answered = AnswerInBox(asked, zestawnica::win32::ApplicationTitle(setup.program_path));
      answered >= 0) {
    return answered;
  }
  setup.installed = zestawnica::win32::IsInstalledProgram(setup.program_path);
  // The data outlives the window, which reads and releases it.
  zestawnica::WorkingData data;
  zestawnica::win32::SystemDesk desk;
  int code = 0;
  {
    zestawnica::win32::MainWindow window(instance, data, desk, setup);
    // Files for which the window has no field are passed by, as on Linux
    // (where a line on standard error tells so; this program has none).
    window.SetFiles(asked.files);
    ShowWindow(window.handle(), show);
    code = window.RunMessageLoop();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return code;
}
