#include "app/win32/window_desk.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

namespace zestawnica::win32 {

namespace {

// The IDs of the extra buttons of a box: the first, then one up each.
constexpr int kFirstExtraButton = 1000;

// Room for a name as long as Windows' longest path.
constexpr DWORD kLongestName = 32768;

// The filter of a file dialog: the kind, then every file, each as a name
// and its pattern, the whole ended by an empty entry.
std::wstring FilterOf(const FileQuestion& question) {
  std::wstring filter = question.kind_name + L'\0' + question.kind_pattern + L'\0';
  filter += std::wstring(L"Wszystkie pliki (*.*)") + L'\0' + L"*.*" + L'\0';
  return filter;
}

// Asks by open or save (GetOpenFileNameW, GetSaveFileNameW) with flags.
std::wstring AskName(HWND owner, const FileQuestion& question, DWORD flags, BOOL(WINAPI* ask)(LPOPENFILENAMEW)) {
  // The name with its folder: given the folder alone, the dialog starts
  // where it was used last, once the folder is the one it was first given.
  std::wstring name = question.proposed;
  if (!question.folder.empty() && name.find_first_of(L"\\/") == std::wstring::npos) {
    const bool ends_folder = question.folder.back() == L'\\' || question.folder.back() == L'/';
    name = question.folder + (ends_folder ? L"" : L"\\") + name;
  }
  name.resize(kLongestName);
  const std::wstring filter = FilterOf(question);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = kLongestName;
  dialog.lpstrInitialDir = question.folder.empty() ? nullptr : question.folder.c_str();
  dialog.lpstrTitle = question.title.empty() ? nullptr : question.title.c_str();
  dialog.lpstrDefExt = question.suffix.empty() ? nullptr : question.suffix.c_str();
  dialog.Flags = flags | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_LONGNAMES | OFN_PATHMUSTEXIST;
  if (!ask(&dialog)) return std::wstring();
  name.resize(wcslen(name.c_str()));
  return name;
}

}  // namespace

int SystemDesk::ShowBox(HWND owner, const std::wstring& caption, const std::wstring& text, BoxIcon icon,
                        const std::vector<std::wstring>& extras) {
  std::vector<TASKDIALOG_BUTTON> buttons;
  for (size_t at = 0; at < extras.size(); ++at) {
    buttons.push_back(TASKDIALOG_BUTTON{kFirstExtraButton + static_cast<int>(at), extras[at].c_str()});
  }
  TASKDIALOGCONFIG config = {};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW | TDF_SIZE_TO_CONTENT;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = caption.c_str();
  config.pszMainIcon = icon == BoxIcon::kError     ? TD_ERROR_ICON
                       : icon == BoxIcon::kWarning ? TD_WARNING_ICON
                                                   : TD_INFORMATION_ICON;
  config.pszContent = text.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.empty() ? nullptr : buttons.data();
  config.nDefaultButton = IDOK;
  int pressed = IDOK;
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) {
    // Without task dialogs (common controls older than 6), the plain box,
    // which has OK alone.
    const UINT style = icon == BoxIcon::kError     ? MB_ICONERROR
                       : icon == BoxIcon::kWarning ? MB_ICONWARNING
                                                   : MB_ICONINFORMATION;
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | style);
    return -1;
  }
  const int extra = pressed - kFirstExtraButton;
  return extra >= 0 && extra < static_cast<int>(extras.size()) ? extra : -1;
}

std::wstring SystemDesk::AskOpenName(HWND owner, const FileQuestion& question) {
  return AskName(owner, question, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, GetOpenFileNameW);
}

std::wstring SystemDesk::AskSaveName(HWND owner, const FileQuestion& question) {
  return AskName(owner, question, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, GetSaveFileNameW);
}

bool SystemDesk::OpenFile(const std::wstring& file) {
  // The file type's own default action; and the call returns only once the
  // viewer is started, as the program ends right after.
  SHELLEXECUTEINFOW open = {};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  open.lpFile = file.c_str();
  open.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&open) != FALSE;
}

std::wstring SystemDesk::DocumentsFolder() {
  PWSTR folder = nullptr;
  std::wstring documents;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder))) documents = folder;
  CoTaskMemFree(folder);
  return documents;
}

}  // namespace zestawnica::win32
