// The window program for Windows: zestawnica [PARCELS [POINTS]], the files
// filling the window's fields as they would on Linux; Explorer's "Open
// with" passes the chosen files so.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/win32/main_window.h"
#include "app/win32/window_desk.h"
#include "app/working_data.h"
#include "platform/windows_support.h"

namespace {

// The words of the command line after the program's name.
std::vector<std::string> FilesOfCommandLine() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> files;
  for (int at = 1; words != nullptr && at < count; ++at) files.push_back(zestawnica::Utf8(words[at]));
  LocalFree(words);
  return files;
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
  setup.installed = zestawnica::win32::IsInstalledProgram(setup.program_path);
  // The data outlives the window, which reads and releases it.
  zestawnica::WorkingData data;
  zestawnica::win32::SystemDesk desk;
  int code = 0;
  {
    zestawnica::win32::MainWindow window(instance, data, desk, setup);
    // Files for which the window has no field are passed by, as on Linux
    // (where a line on standard error tells so; this program has none).
    window.SetFiles(FilesOfCommandLine());
    ShowWindow(window.handle(), show);
    code = window.RunMessageLoop();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return code;
}
