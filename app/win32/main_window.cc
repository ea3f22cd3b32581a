/*
 * Runs the main window: two file fields, the buttons that start commands, a progress bar and a
 * list of attributes to tick. WindowProcedure finds the object behind the window and OnMessage
 * hands messages to its handlers. Buttons and Return go through RunCommand into commands_; while
 * it runs, working_ is true and PaintWhileWorking keeps the window drawn but drops its input.
 * Ticks travel from the list to data_.catalogue through OnNotify and OnTicksChanged, with
 * changing_rows_ marking the program's own changes. Sizes pass through Scaled, so dpi_ and the
 * fonts must be set before Layout.
 */
#include "app/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <stdexcept>

#include "app/error_box.h"
#include "app/file_fields.h"
#include "app/report_place.h"
#include "app/win32/control_ids.h"
#include "app/window_place.h"
#include "platform/windows_support.h"
#include "report/report.h"
#include "text/cp1250.h"

namespace zestawnica::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"Zestawnica";

// The designed client area: 581 pixels wide at 96 dpi, the panel 124 high.
constexpr int kDesignedWidth = 581;
// The resolution at which Scaled returns its argument unchanged.
constexpr int kDesignedDpi = 96;

// The designed sizes of a file field's line and browse button, and of a
// command button; a larger font makes them larger.
constexpr int kFieldHeight = 21;
constexpr int kBrowseWidth = 21;
constexpr int kButtonWidth = 75;

// Where an installed program keeps the files last read.
constexpr wchar_t kLastParcelsValue[] = L"parcels";
// Written by KeepFilesRead and read back by ShowLastFilesRead, so both must go on using the same
// two names.
constexpr wchar_t kLastPointsValue[] = L"points";

// The per-monitor DPI calls, which older Windows (and Wine) lack: loaded
// where they are, with the system-wide calls in their place.
struct DpiCalls {
  UINT(WINAPI* dpi_for_window)(HWND) = nullptr;
  BOOL(WINAPI* parameters_for_dpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
  BOOL(WINAPI* adjust_for_dpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;

  // GetModuleHandleW takes no reference to user32.dll, so there is nothing to free. GetProcAddress
  // gives null for a function the system lacks, and the callers test each pointer before using it.
  DpiCalls() {
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    dpi_for_window = reinterpret_cast<decltype(dpi_for_window)>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
    parameters_for_dpi = reinterpret_cast<decltype(parameters_for_dpi)>(
        reinterpret_cast<void*>(GetProcAddress(user, "SystemParametersInfoForDpi")));
    adjust_for_dpi = reinterpret_cast<decltype(adjust_for_dpi)>(
        reinterpret_cast<void*>(GetProcAddress(user, "AdjustWindowRectExForDpi")));
  }
};

// The lookup runs once, at the first call; later calls share the same pointers.
const DpiCalls& Dpi() {
  static const DpiCalls calls;
  return calls;
}

UINT DpiOf(HWND window) {
  // Without the per-window call the resolution of the whole screen stands in, the same for a
  // window on any monitor.
  if (Dpi().dpi_for_window != nullptr) return Dpi().dpi_for_window(window);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// Both styles serve for creating the window and for OuterSize. If the two uses differed, the
// computed frame would not fit and the client area would miss its designed size.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// WS_EX_ACCEPTFILES is what brings WM_DROPFILES to the window.
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

// The outer size of a window whose client area is width x height at dpi.
SIZE OuterSize(int width, int height, UINT dpi) {
  // The rectangle starts at 0,0, so its left and top turn negative once the frame is added, and
  // the outer size is the difference of the edges. With a frame 8 wide on both sides, 0 to 581
  // becomes -8 to 589, which is 597 wide.
  RECT rect{0, 0, width, height};
  if (Dpi().adjust_for_dpi != nullptr) {
    Dpi().adjust_for_dpi(&rect, kWindowStyle, FALSE, kWindowExStyle, dpi);
  } else {
    AdjustWindowRectEx(&rect, kWindowStyle, FALSE, kWindowExStyle);
  }
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

ScreenRect PlainRect(const RECT& rect) {
  return ScreenRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The work area of monitor: the screen less the taskbar and docked bars.
ScreenRect WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info = {};
  // The system reads the size field to know which structure it is given, so it has to be set
  // before the call.
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return PlainRect(info.rcWork);
}

// The width and height of text in font.
SIZE TextSize(HWND window, HFONT font, const std::wstring& text) {
  const HDC dc = GetDC(window);
  // Text is measured in the font selected into the device context. The earlier font goes back
  // before the context is released, so that font is not left selected there.
  const HGDIOBJ earlier = SelectObject(dc, font);
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, earlier);
  ReleaseDC(window, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring TextOf(HWND control) {
  // One character more than the length leaves room for the closing zero; the resize to the number
  // of characters copied then cuts it off.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The full name of file, as the system makes it from the working folder.
std::wstring FullName(const std::wstring& file) {
  // Asked with no buffer, the system returns the length with the closing zero; the second call
  // returns it without, so the resize drops the zero. A name the system cannot expand comes back
  // as it was given.
  const DWORD length = GetFullPathNameW(file.c_str(), 0, nullptr, nullptr);
  if (length == 0) return file;
  std::wstring full(length, L'\0');
  full.resize(GetFullPathNameW(file.c_str(), length, full.data(), nullptr));
  return full;
}

std::string FullName(const std::string& file) { return Utf8(FullName(Utf16(file))); }

// The folder of file, made absolute.
std::string AbsoluteFolderOf(const std::string& file) {
  std::wstring full = FullName(Utf16(file));
  const size_t slash = full.find_last_of(L"\\/");
  // A drive's root keeps its backslash, because "C:" alone would mean the current folder of that
  // drive. "C:\a.edz" has its last slash at 2 and gives "C:\"; "C:\dane\a.edz" has it at 7 and
  // gives "C:\dane".
  if (slash != std::wstring::npos) full.resize(slash == 2 && full[1] == L':' ? 3 : slash);
  return Utf8(full);
}

std::wstring WorkingFolder() {
  // The same two steps as in FullName: the first length counts the closing zero, the second does
  // not.
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR folder = nullptr;
  std::wstring path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) path = folder;
  // The buffer belongs to the caller and is freed whether or not the call succeeded; freeing null
  // does nothing. A folder the system does not know gives an empty path.
  CoTaskMemFree(folder);
  return path;
}

// Whether a message is the user's input (keys, the mouse, a drop).
bool IsInput(UINT message) {
  // PaintWhileWorking drops these messages for the window while a command runs, so a kind of input
  // left out here would still reach the handlers then.
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_DROPFILES ||
         message == WM_CONTEXTMENU;
}

// The field beside a browse button, and the other field.
int FieldOfBrowse(int browse) { return browse == kParcelsBrowse ? kParcelsField : kPointsField; }
int OtherField(int field) { return field == kParcelsField ? kPointsField : kParcelsField; }

}  // namespace

bool IsInstalledProgram(const std::wstring& program_path) {
  // The loader may name the program with the prefix of long paths or in
  // the short form of old names: the folders are compared in their long
  // form.
  std::wstring program = FullName(program_path);
  // Takes off the four characters of the long path prefix: "\\?\C:\a" becomes "C:\a". With it in
  // place no folder below could match.
  if (program.starts_with(L"\\\\?\\")) program.erase(0, 4);
  const std::wstring long_form = FilledText(
      [&program](wchar_t* buffer, DWORD size) { return GetLongPathNameW(program.c_str(), buffer, size); });
  // An empty long form means the system could not give one; the name as it stands is compared
  // then.
  if (!long_form.empty()) program = long_form;
  // Two of these may name the same folder, which merely repeats a comparison. One that the system
  // does not offer comes back empty and is passed by.
  for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_ProgramFilesX64}) {
    const std::wstring folder = KnownFolder(id);
    // A backslash must follow the folder's name, so that a folder whose name only begins alike
    // does not match. For "C:\Program Files", 16 characters long, the path "C:\Program Files
    // (x86)\a.exe" has a space at 16 and is passed by. The length test comes first, which keeps
    // the index inside the string.
    if (folder.empty() || program.size() <= folder.size() || program[folder.size()] != L'\\') continue;
    // Only the first folder.size() characters are compared, and TRUE ignores case, as Windows
    // paths usually do.
    if (CompareStringOrdinal(program.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                             static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

std::wstring ApplicationTitle(const std::wstring& program_path) {
  std::wstring title = Utf16(ApplicationTitleStem(Utf8(program_path)));
  // Lowers what follows the first character, in place: "ABC" becomes "Abc". A title of one
  // character or none has nothing to lower.
  if (title.size() > 1) CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
  return title;
}

// CreateWindowExW sends WM_CREATE before it returns, so OnCreate has already set dpi_ and made the
// fonts and controls when the lines after it use Scaled and PanelHeight. The object's address goes
// along as the last argument, and WindowProcedure picks it up; the object must therefore stay at
// that address as long as the window lives.
MainWindow::MainWindow(HINSTANCE instance, WorkingData& data, WindowDesk& desk, const Setup& setup)
    : data_(data), desk_(desk), setup_(setup) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  // A class takes a system colour in place of a brush as the colour's number plus one.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);  // fails harmlessly for a second window
  // Created at the designed place, so that it takes that monitor's DPI,
  // then sized for it.
  window_ = CreateWindowExW(kWindowExStyle, kWindowClass, L"Statystyka", kWindowStyle, kDesignedPlace.x,
                            kDesignedPlace.y, kDesignedWidth, 158, nullptr, nullptr, instance, this);
  if (window_ == nullptr) throw std::runtime_error("Nie można utworzyć okna programu");
  // The height given at creation was provisional; now that the fonts are known, the client area
  // becomes exactly as high as the panel, with no room for the list until GrowBy adds it.
  const SIZE outer = OuterSize(Scaled(kDesignedWidth), PanelHeight(), dpi_);
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceAtDesignedPlace();

  // data_ gets the program's folder even for an installed program. What keeps the report and the
  // dialogs out of that folder is the empty program_dir passed on instead, here and in
  // CountAndEnd.
  data_.program_dir = ProgramDirOf(Utf8(setup_.program_path));
  const std::optional<std::string> program_dir =
      setup_.installed ? std::nullopt : std::optional<std::string>(data_.program_dir);
  dialog_folder_ = DialogStartFolder(program_dir, Utf8(WorkingFolder()));
  // Comes after the controls exist, since it replaces the default names that CreateControls wrote
  // into the fields.
  ShowLastFilesRead();
  ShowReadingState();
}

// The window may be gone already, destroyed by OnClose or at the end of RunCommand, hence the
// test. It goes before the fonts because its controls draw with them.
MainWindow::~MainWindow() {
  if (IsWindow(window_)) DestroyWindow(window_);
  DeleteObject(font_);
  DeleteObject(bold_font_);
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE carries the object's address from the constructor. window_ is set here, since the
  // handlers need it before CreateWindowExW has returned. Messages that come earlier still, such
  // as the first WM_GETMINMAXINFO, find no object and take the system's default.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->OnMessage(message, wparam, lparam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_SETTINGCHANGE:
      OnSettingChange(static_cast<UINT>(wparam));
      return 0;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CTLCOLORSTATIC:
      // The labels on the panel's face, in the system's colours.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNTEXT));
      // The brush belongs to the system and must not be deleted.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

// The order matters: the fonts are made for dpi_, the controls take the fonts as they are created,
// and Layout measures text in those fonts and moves the finished controls.
void MainWindow::OnCreate() {
  dpi_ = DpiOf(window_);
  CreateFonts();
  CreateControls();
  Layout();
}

// Controls start with no size or place, which Layout gives them. Their ids travel in the menu
// argument, as they do for child windows, and OnCommand and Control find them by these ids.
void MainWindow::CreateControls() {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
  const auto create = [&](DWORD ex_style, const wchar_t* kind, const wchar_t* text, DWORD style, int id) {
    const HWND control = CreateWindowExW(ex_style, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  // In the Tab order: each field, then its browse button, "Statystyka",
  // "Czytaj", the list.
  create(0, WC_STATICW, L"Działki :", SS_LEFT | SS_NOPREFIX, kParcelsLabel);
  create(WS_EX_CLIENTEDGE, WC_EDITW, L"Dzialki.edz", WS_TABSTOP | ES_AUTOHSCROLL, kParcelsField);
  create(0, WC_BUTTONW, L"...", WS_TABSTOP | BS_PUSHBUTTON, kParcelsBrowse);
  create(0, WC_STATICW, L"Punkty :", SS_LEFT | SS_NOPREFIX, kPointsLabel);
  create(WS_EX_CLIENTEDGE, WC_EDITW, L"Punkty.acs", WS_TABSTOP | ES_AUTOHSCROLL, kPointsField);
  create(0, WC_BUTTONW, L"...", WS_TABSTOP | BS_PUSHBUTTON, kPointsBrowse);
  // Starts disabled; ShowReadingState enables it once commands_ can count.
  create(0, WC_BUTTONW, L"&Statystyka", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED, kStatisticsButton);
  create(0, WC_BUTTONW, L"&Czytaj", WS_TABSTOP | BS_PUSHBUTTON, kReadButton);
  const HWND bar = create(0, PROGRESS_CLASSW, L"", 0, kProgressBar);
  ShowWindow(bar, SW_HIDE);
  SendMessageW(bar, PBM_SETRANGE32, 0, 100);
  const HWND list = create(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                           WS_TABSTOP | WS_DISABLED | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                           kAttributeList);
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  // The report view shows rows only when it has a column, so there is one without a heading. Its
  // width is set later by Layout and ShowCatalogue.
  LVCOLUMNW column = {};
  column.mask = LVCF_WIDTH;
  ListView_InsertColumn(list, 0, &column);
  // ListProcedure now sees the list's messages first and gets this object back as its last
  // argument.
  SetWindowSubclass(list, ListProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
  // The helper above gave each control the plain font; the two labels are to be bold.
  SendMessageW(Control(kParcelsLabel), WM_SETFONT, reinterpret_cast<WPARAM>(bold_font_), FALSE);
  SendMessageW(Control(kPointsLabel), WM_SETFONT, reinterpret_cast<WPARAM>(bold_font_), FALSE);
}

void MainWindow::OnSettingChange(UINT setting) {
  // The system's message font, the one the window writes with, changed.
  if (setting != SPI_SETNONCLIENTMETRICS) return;
  CreateFonts();
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::CreateFonts() {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  if (Dpi().parameters_for_dpi != nullptr) {
    // Asks for the message font at the window's own dpi_; the call in the other branch knows just
    // the system-wide resolution.
    Dpi().parameters_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_);
  } else {
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  }
  // The controls take the new fonts before the old ones go.
  const HFONT old_font = font_;
  const HFONT old_bold_font = bold_font_;
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  metrics.lfMessageFont.lfWeight = FW_BOLD;
  bold_font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  // Relies on the ids running without a gap from kParcelsLabel to kAttributeList. A control added
  // outside that range would keep a font that is deleted below.
  for (int id = kParcelsLabel; id <= kAttributeList; ++id) {
    const bool bold = id == kParcelsLabel || id == kPointsLabel;
    // At the first call, from OnCreate, the controls do not exist yet, so there is nothing to send
    // to.
    if (Control(id) != nullptr) SendMessageW(Control(id), WM_SETFONT, reinterpret_cast<WPARAM>(bold ? bold_font_ : font_), FALSE);
  }
  DeleteObject(old_font);
  DeleteObject(old_bold_font);
}

int MainWindow::Scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), kDesignedDpi); }

int MainWindow::FieldHeight() const {
  // A line of text as tall as an accented capital and a descender make it.
  return std::max(Scaled(kFieldHeight), static_cast<int>(TextSize(window_, font_, L"Ąg").cy) + Scaled(8));
}

int MainWindow::PanelHeight() const {
  // The bar 83 down, 17 high and 24 above the bottom, lower by what a
  // larger font adds to the two lines of fields.
  return Scaled(83) + 2 * (FieldHeight() - Scaled(kFieldHeight)) + Scaled(17) + Scaled(24);
}

void MainWindow::Layout() {
  // The list is created last, so once it exists the other controls do too. Before that there is
  // nothing to place.
  if (Control(kAttributeList) == nullptr) return;
  RECT client;
  GetClientRect(window_, &client);
  const int width = client.right;
  const int field_height = FieldHeight();
  const int button_width =
      std::max({Scaled(kButtonWidth), static_cast<int>(TextSize(window_, font_, L"Statystyka").cx) + Scaled(16),
                static_cast<int>(TextSize(window_, font_, L"Czytaj").cx) + Scaled(16)});
  const int label_width = std::max({Scaled(49), static_cast<int>(TextSize(window_, bold_font_, L"Działki :").cx),
                                    static_cast<int>(TextSize(window_, bold_font_, L"Punkty :").cx)});
  const int label_height = static_cast<int>(TextSize(window_, bold_font_, L"Działki :").cy);
  const int field_left = std::max(Scaled(60), Scaled(10) + label_width + Scaled(1));
  // Places are worked out from the right edge, and the field takes what is left. At 96 dpi, 581
  // wide, with captions that fit: Statystyka at 581 - 46 - 75 = 460, Czytaj at 460 - 13 - 75 =
  // 372, and the field 372 - 12 - 60 - 21 = 279 wide from 60, with its browse button ending at
  // 360.
  const int statistics_left = width - Scaled(46) - button_width;
  const int read_left = statistics_left - Scaled(13) - button_width;
  const int browse_width = std::max(Scaled(kBrowseWidth), field_height);
  const int field_width = std::max(Scaled(20), read_left - Scaled(12) - field_left - browse_width);
  const int rows[2] = {Scaled(5), Scaled(5) + field_height + Scaled(5)};
  const int panel_height = PanelHeight();

  // Ten is the number of place calls below, six in the loop and four after it. The moves are
  // gathered and carried out together at EndDeferWindowPos.
  HDWP places = BeginDeferWindowPos(10);
  const auto place = [&](int id, int left, int top, int w, int h) {
    // The call may return a different handle from the one it was given, so the next call must use
    // the returned one.
    places = DeferWindowPos(places, Control(id), nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const int fields[2][3] = {{kParcelsLabel, kParcelsField, kParcelsBrowse}, {kPointsLabel, kPointsField, kPointsBrowse}};
  for (int line = 0; line < 2; ++line) {
    place(fields[line][0], Scaled(10), rows[line] + (field_height - label_height) / 2, label_width, label_height);
    place(fields[line][1], field_left, rows[line], field_width, field_height);
    place(fields[line][2], field_left + field_width, rows[line], browse_width, field_height);
  }
  place(kReadButton, read_left, rows[1], button_width, field_height);
  place(kStatisticsButton, statistics_left, rows[1], button_width, field_height);
  // At 96 dpi the bar's top is 124 - 24 - 17 = 83, and its width is the window's less 12 on the
  // left and 44 on the right.
  place(kProgressBar, Scaled(12), panel_height - Scaled(24) - Scaled(17), std::max(0, width - Scaled(12 + 44)),
        Scaled(17));
  place(kAttributeList, 0, panel_height, width, std::max(0, static_cast<int>(client.bottom) - panel_height));
  EndDeferWindowPos(places);
  // For the last column, here the sole one, this setting stretches it to the list's full width, so
  // it must be repeated whenever the width changes.
  ListView_SetColumnWidth(Control(kAttributeList), 0, LVSCW_AUTOSIZE_USEHEADER);
  RECT panel{0, 0, width, panel_height};
  // OnPaint draws an edge around the whole panel. Without repainting all of it, the edge drawn for
  // the earlier width would stay visible.
  InvalidateRect(window_, &panel, TRUE);
}

void MainWindow::OnSize() { Layout(); }

void MainWindow::OnPaint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  RECT panel;
  GetClientRect(window_, &panel);
  // The same height as in Layout, so the raised edge ends where the list begins.
  panel.bottom = PanelHeight();
  DrawEdge(dc, &panel, BDR_RAISEDINNER, BF_RECT);
  EndPaint(window_, &paint);
}

void MainWindow::OnGetMinMaxInfo(MINMAXINFO& limits) {
  // The system asks for the limits while the window is still being created, before there is a font
  // that PanelHeight could measure; its own limits hold then.
  if (font_ == nullptr) return;
  // Room for the labels, a short field and both buttons.
  const SIZE outer = OuterSize(Scaled(400), PanelHeight(), dpi_);
  limits.ptMinTrackSize = POINT{outer.cx, outer.cy};
}

void MainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  // Both the resolution and the fonts change before the resize, because SetWindowPos sends WM_SIZE
  // at once and Layout then measures with them. The Layout after it serves the case in which the
  // size stays the same and no WM_SIZE comes.
  dpi_ = dpi;
  CreateFonts();
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::PlaceAtDesignedPlace() {
  RECT outer;
  GetWindowRect(window_, &outer);
  // The designed place is in pixels of a 96 dpi screen; the window's are
  // its monitor's own.
  const ScreenRect frame{Scaled(kDesignedPlace.x), Scaled(kDesignedPlace.y), outer.right - outer.left,
                         outer.bottom - outer.top};
  // A point that lies on no monitor falls back to the primary one, so there is a work area for
  // PlaceOnScreen to fit the frame into.
  const HMONITOR monitor = MonitorFromPoint(POINT{frame.left, frame.top}, MONITOR_DEFAULTTOPRIMARY);
  const ScreenPoint place = PlaceOnScreen(frame, WorkAreaOf(monitor));
  SetWindowPos(window_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::GrowBy(int extra) {
  RECT outer;
  GetWindowRect(window_, &outer);
  // The work area is that of the monitor the window is on now, since the user may have moved it
  // from the designed place.
  const ScreenRect grown =
      GrownFrame(PlainRect(outer), extra, WorkAreaOf(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST)));
  SetWindowPos(window_, nullptr, grown.left, grown.top, grown.width, grown.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::OnCommand(int id, int code) {
  // PaintWhileWorking still dispatches messages during a command, so one could arrive here; a
  // second command must not start inside the first.
  if (working_) return;
  switch (id) {
    case kReadButton:
      if (code == BN_CLICKED) RunCommand(&MainWindow::Read);
      break;
    case kStatisticsButton:
      if (code == BN_CLICKED) RunCommand(&MainWindow::CountAndEnd);
      break;
    case kParcelsBrowse:
    case kPointsBrowse:
      if (code == BN_CLICKED) Browse(FieldOfBrowse(id));
      break;
    case IDOK: {
      // Return: a focused button is pressed, and in a field "Czytaj" is.
      const HWND focus = GetFocus();
      // Counts the focus only when it lies on a direct child of this window; 0 matches no control,
      // and Return then does nothing.
      const int focused = focus != nullptr && GetParent(focus) == window_ ? GetDlgCtrlID(focus) : 0;
      if (focused == kParcelsField || focused == kPointsField) {
        RunCommand(&MainWindow::Read);
      } else if (focused == kReadButton || focused == kStatisticsButton || focused == kParcelsBrowse ||
                 focused == kPointsBrowse) {
        // The click comes back to OnCommand as BN_CLICKED, so Return on a button takes the same
        // way as the mouse.
        SendMessageW(focus, BM_CLICK, 0, 0);
      }
      break;
    }
    default:
      break;
  }
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != kAttributeList) return 0;
  switch (header.code) {
    case LVN_ITEMCHANGING: {
      // A row that is not enabled takes no tick from the user.
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // The check box is kept in the state image bits. Old and new state combined by exclusive or
      // differ from zero there only when the box changed, so selecting a row or moving the focus
      // is not taken for a tick.
      const bool tick = (change.uChanged & LVIF_STATE) != 0 &&
                        ((change.uOldState ^ change.uNewState) & LVIS_STATEIMAGEMASK) != 0;
      const bool enabled = change.iItem >= 0 && static_cast<size_t>(change.iItem) < row_enabled_.size() &&
                           row_enabled_[static_cast<size_t>(change.iItem)];
      // TRUE refuses the change. Changes made by the program under changing_rows_ pass, which lets
      // ShowCatalogue remove the box of a row that is not enabled.
      return tick && !changing_rows_ && !enabled ? TRUE : FALSE;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (!changing_rows_ && (change.uChanged & LVIF_STATE) != 0 &&
          ((change.uOldState ^ change.uNewState) & LVIS_STATEIMAGEMASK) != 0) {
        // Comes after the change, when the list already reports the new tick.
        OnTicksChanged();
      }
      return 0;
    }
    case NM_CUSTOMDRAW: {
      // Rows that are not enabled in the system's grey.
      auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
      // The list asks about single rows only if this answer to the first stage requests it;
      // without it no row would turn grey.
      if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const size_t row = draw.nmcd.dwItemSpec;
        if (row < row_enabled_.size() && !row_enabled_[row]) draw.clrText = GetSysColor(COLOR_GRAYTEXT);
      }
      return CDRF_DODEFAULT;
    }
    default:
      return 0;
  }
}

LRESULT CALLBACK MainWindow::ListProcedure(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                           DWORD_PTR self) {
  // A character that OnListChar used is kept from the list, which would otherwise search for a row
  // beginning with it. Others go on to the list as usual.
  if (message == WM_CHAR && reinterpret_cast<MainWindow*>(self)->OnListChar(static_cast<wchar_t>(wparam))) return 0;
  return DefSubclassProc(list, message, wparam, lparam);
}

bool MainWindow::OnListChar(wchar_t character) {
  if (character != L'+' && character != L'-') return false;
  TickAll(character == L'+');
  return true;
}

void MainWindow::TickAll(bool ticked) {
  const HWND list = Control(kAttributeList);
  bool changed = false;
  // Holds back OnNotify's response to the single rows, so that ticking 500 of them copies the
  // ticks to the catalogue once, after the loop, instead of 500 times.
  changing_rows_ = true;
  for (size_t row = 0; row < row_enabled_.size(); ++row) {
    // Rows that are not enabled are left alone, and rows already as wanted do not count as a
    // change; if nothing changed, OnTicksChanged is not called.
    if (!row_enabled_[row] || IsTicked(static_cast<int>(row)) == ticked) continue;
    ListView_SetCheckState(list, static_cast<int>(row), ticked);
    changed = true;
  }
  changing_rows_ = false;
  if (changed) OnTicksChanged();
}

bool MainWindow::IsTicked(int row) const { return ListView_GetCheckState(Control(kAttributeList), row) == TRUE; }

void MainWindow::OnTicksChanged() {
  // A row's number in the list is its position in the catalogue, as ShowCatalogue inserts them.
  // The loop stops at the shorter of the two, so it stays inside both.
  for (int32_t row = 0; row < data_.catalogue.Count() && static_cast<size_t>(row) < row_enabled_.size(); ++row) {
    data_.catalogue.entry(row).ticked = IsTicked(row);
  }
  ShowReadingState();
}

void MainWindow::ShowReadingState() {
  // The list can be used only while the reading is valid and has given it at least one row.
  EnableWindow(Control(kAttributeList), commands_.reading_valid() && !row_enabled_.empty());
  EnableWindow(Control(kStatisticsButton), commands_.CanCount());
}

void MainWindow::OnDropFiles(HDROP drop) {
  std::vector<std::string> files;
  // This index asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT at = 0; at < count; ++at) {
    std::wstring file(DragQueryFileW(drop, at, nullptr, 0) + 1, L'\0');
    file.resize(DragQueryFileW(drop, at, file.data(), static_cast<UINT>(file.size())));
    files.push_back(Utf8(file));
  }
  POINT point;
  // The point must be read before DragFinish frees the handle. It is in the client area's
  // coordinates, the ones ChildWindowFromPointEx expects.
  DragQueryPoint(drop, &point);
  DragFinish(drop);
  // Tested after DragFinish, so a drop that is ignored is freed as well.
  if (files.empty() || working_) return;
  // On a field or its button the first file takes the field's place;
  // elsewhere the files whose extension names a field go there.
  const HWND target = ChildWindowFromPointEx(window_, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  const int id = target != nullptr && target != window_ ? GetDlgCtrlID(target) : 0;
  if (id == kParcelsField || id == kPointsField || id == kParcelsBrowse || id == kPointsBrowse) {
    const int field = id == kParcelsField || id == kPointsField ? id : FieldOfBrowse(id);
    SetFieldText(field, TextOfChosenFile(files.front()));
    return;
  }
  // Files of another kind are taken out first, so that ShareOutFiles cannot put them in a field.
  std::erase_if(files, [](const std::string& file) { return KindOfFile(file) == FileKind::kOther; });
  SetFiles(files);
}

void MainWindow::OnActivate(bool active) {
  if (!active) {
    const HWND focus = GetFocus();
    // Remembers the focus on leaving the window, to give it back on return. If that control is
    // gone or disabled by then, or none was remembered, the parcels field gets the focus.
    if (focus != nullptr && IsChild(window_, focus)) focused_ = focus;
    return;
  }
  const HWND target = focused_ != nullptr && IsWindow(focused_) && IsWindowEnabled(focused_) ? focused_
                                                                                              : Control(kParcelsField);
  SetFocus(target);
}

void MainWindow::OnClose() {
  // Under a running command the window stays: the command closes it once
  // the report is told.
  if (!working_) DestroyWindow(window_);
}

// Makes GetMessageW in RunMessageLoop return 0, with 0 as the exit code.
void MainWindow::OnDestroy() { PostQuitMessage(0); }

std::string MainWindow::FieldText(int id) const { return Utf8(TextOf(Control(id))); }

void MainWindow::SetFieldText(int id, const std::string& text) { SetWindowTextW(Control(id), Utf16(text).c_str()); }

std::vector<std::string> MainWindow::SetFiles(const std::vector<std::string>& files) {
  const FieldFiles shared = ShareOutFiles(files);
  // A field for which there is no file keeps its text. The files that went to neither field are
  // returned to the caller.
  if (!shared.parcels.empty()) SetFieldText(kParcelsField, TextOfChosenFile(shared.parcels));
  if (!shared.points.empty()) SetFieldText(kPointsField, TextOfChosenFile(shared.points));
  return shared.others;
}

void MainWindow::Browse(int field) {
  const std::string name = FileNameOfText(FieldText(field));
  std::string folder = NamedFolder(name);
  // The dialog starts in the folder named in this field, else in the one named in the other field,
  // else in dialog_folder_ chosen at the start.
  if (folder.empty()) folder = NamedFolder(FileNameOfText(FieldText(OtherField(field))));
  if (folder.empty()) folder = dialog_folder_;
  const size_t slash = name.find_last_of("/\\");
  FileQuestion question;
  question.kind_name = field == kParcelsField ? L"Działki (*.edz)" : L"Punkty (*.acs)";
  question.kind_pattern = field == kParcelsField ? L"*.edz" : L"*.acs";
  question.folder = Utf16(folder);
  // The folder is given separately, so the name goes without it: "dane/Dzialki.edz" proposes
  // "Dzialki.edz".
  question.proposed = Utf16(slash == std::string::npos ? name : name.substr(slash + 1));
  const std::wstring chosen = desk_.AskOpenName(window_, question);
  // An empty answer leaves the field as it was.
  if (!chosen.empty()) SetFieldText(field, TextOfChosenFile(Utf8(chosen)));
}

void MainWindow::RunCommand(void (MainWindow::*command)()) {
  // A disabled button loses the focus: it comes back after the command.
  const HWND focus = GetFocus();
  EnableWindow(Control(kReadButton), FALSE);
  EnableWindow(Control(kStatisticsButton), FALSE);
  // Stays true for the whole command: OnCommand, OnDropFiles and OnClose hold back, and
  // PaintWhileWorking does its work only then.
  working_ = true;
  commands_.Run([this, command] { (this->*command)(); });
  working_ = false;
  // EndProgram has been called during the command. The window is destroyed only now, after Run has
  // returned, so the command never goes on with a window that is gone; the lines below, which need
  // the window, are skipped.
  if (ended_) {
    DestroyWindow(window_);
    return;
  }
  EnableWindow(Control(kReadButton), TRUE);
  // Czytaj always comes back, but whether Statystyka does depends on commands_, for the command
  // may have changed the reading.
  ShowReadingState();
  if (focus != nullptr && IsChild(window_, focus) && IsWindowEnabled(focus)) SetFocus(focus);
}

void MainWindow::ShowErrorBox(const std::string& message, const std::string& reason) {
  desk_.ShowBox(window_, ApplicationTitle(setup_.program_path), Utf16(ErrorBoxText(message, reason)),
                BoxIcon::kError, {});
}

void MainWindow::Read() {
  // The names are taken from the fields at the moment of the command, so edits made up to then
  // count.
  commands_.Read(LoadNameOf(FileNameOfText(FieldText(kParcelsField))),
                 LoadNameOf(FileNameOfText(FieldText(kPointsField))));
}

void MainWindow::CountAndEnd() {
  // The folder comes from the name kept in data_, not from the field, whose text the user may have
  // changed since. It is made absolute, as WindowReportTarget requires.
  const std::string parcels_dir = AbsoluteFolderOf(data_.parcels_name);
  const std::optional<std::string> program_dir =
      setup_.installed ? std::nullopt : std::optional<std::string>(data_.program_dir);
  commands_.CountAndEnd(program_dir, parcels_dir);
}

std::string MainWindow::AskReportName() {
  FileQuestion question;
  question.title = L"Zapisz raport jako…";
  question.kind_name = L"Raport (*.txt)";
  question.kind_pattern = L"*.txt";
  question.folder = desk_.DocumentsFolder();
  question.proposed = Utf16(std::string(kReportName));
  question.suffix = L"txt";
  return Utf8(desk_.AskSaveName(window_, question));
}

// Just leaves a mark, since it is called while a command may be running; RunCommand closes the
// window when the command returns.
void MainWindow::EndProgram() { ended_ = true; }

void MainWindow::ShowLastFilesRead() {
  if (!setup_.installed) return;
  std::wstring files[2];
  const wchar_t* const values[2] = {kLastParcelsValue, kLastPointsValue};
  for (int at = 0; at < 2; ++at) {
    DWORD size = 0;
    // Without a buffer the call gives the size of the value. If either value is missing, the
    // function returns before touching the fields, and both keep their default names.
    if (RegGetValueW(HKEY_CURRENT_USER, setup_.settings_key.c_str(), values[at], RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
      return;
    }
    // The size is in bytes: 18 bytes make 9 characters, the closing zero included.
    files[at].resize(size / sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, setup_.settings_key.c_str(), values[at], RRF_RT_REG_SZ, nullptr,
                     files[at].data(), &size) != ERROR_SUCCESS) {
      return;
    }
    // Cuts the text at its first zero, so that the closing one does not become part of the name.
    files[at].resize(wcslen(files[at].c_str()));
  }
  // The two files go together: with one of them empty, neither is shown.
  if (files[0].empty() || files[1].empty()) return;
  SetFieldText(kParcelsField, TextOfChosenFile(Utf8(files[0])));
  SetFieldText(kPointsField, TextOfChosenFile(Utf8(files[1])));
}

void MainWindow::KeepFilesRead(const std::string& parcels, const std::string& points) {
  if (!setup_.installed) return;
  // Full names are kept, because the next start may have another working folder, from which a
  // relative name would lead elsewhere.
  const std::wstring files[2] = {FullName(Utf16(parcels)), FullName(Utf16(points))};
  const wchar_t* const values[2] = {kLastParcelsValue, kLastPointsValue};
  for (int at = 0; at < 2; ++at) {
    // The size is in bytes and includes the closing zero: "C:\a.edz" has 8 characters and takes (8
    // + 1) * 2 = 18 bytes.
    RegSetKeyValueW(HKEY_CURRENT_USER, setup_.settings_key.c_str(), values[at], REG_SZ, files[at].c_str(),
                    static_cast<DWORD>((files[at].size() + 1) * sizeof(wchar_t)));
  }
}

int MainWindow::RunMessageLoop() {
  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; comparing with 0 this way ends the loop
  // on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Handles Tab, the Alt keys of the buttons and Return, which arrives in OnCommand as IDOK. A
    // message used here must not be dispatched a second time.
    if (IsWindow(window_) && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void MainWindow::PaintWhileWorking() {
  // A command reports progress at most a thousand times a range: often
  // enough for the desktop to see a window that answers, and for the bar.
  if (!working_) return;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The quit message was taken from the queue here, so it is posted again for RunMessageLoop,
      // which would otherwise wait on without it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    // Input is dropped for this window and its controls alone; a box or dialog opened by the
    // command is another window and still gets its own.
    if (IsInput(message.message) && (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
      // OnDropFiles will not see this drop, so its handle is freed here.
      if (message.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(message.wParam));
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void MainWindow::ShowProgress() {
  // Shows the bar without activating it.
  ShowWindow(Control(kProgressBar), SW_SHOWNA);
  PaintWhileWorking();
}

void MainWindow::HideProgress() { ShowWindow(Control(kProgressBar), SW_HIDE); }

void MainWindow::SetProgressMinimum(int32_t minimum) {
  progress_minimum_ = minimum;
  // The message sets both limits at once, so the other one is sent again from its field.
  SendMessageW(Control(kProgressBar), PBM_SETRANGE32, static_cast<WPARAM>(progress_minimum_), progress_maximum_);
}

void MainWindow::SetProgressMaximum(int32_t maximum) {
  progress_maximum_ = maximum;
  SendMessageW(Control(kProgressBar), PBM_SETRANGE32, static_cast<WPARAM>(progress_minimum_), progress_maximum_);
}

void MainWindow::SetProgressPosition(int32_t position) {
  SendMessageW(Control(kProgressBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  // Lets the new position be drawn at once, as RunMessageLoop does not get its turn until the
  // command returns.
  PaintWhileWorking();
}

void MainWindow::StillWorking() { PaintWhileWorking(); }

void MainWindow::ShowCatalogue(const Catalogue& catalogue) {
  const HWND list = Control(kAttributeList);
  // Filling the list and removing check boxes also send notifications. Without this mark OnNotify
  // would refuse the removal and copy ticks from a half-filled list into the catalogue.
  changing_rows_ = true;
  ListView_DeleteAllItems(list);
  row_enabled_.clear();
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    // The catalogue's names are in CP1250 and go through UTF-8 to UTF-16. The list item wants a
    // pointer to writable text, so the string is a variable that lives until the row is inserted.
    std::wstring name = Utf16(Cp1250ToUtf8(entry.name));
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = position;
    item.pszText = name.data();
    const int row = ListView_InsertItem(list, &item);
    row_enabled_.push_back(entry.enabled);
    // A row that is not enabled shows no check box at all.
    if (!entry.enabled) ListView_SetItemState(list, row, INDEXTOSTATEIMAGEMASK(0), LVIS_STATEIMAGEMASK);
  }
  changing_rows_ = false;
  ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE_USEHEADER);
  RECT row_rect{};
  // The height is measured on the first row and is 0 for an empty catalogue, which has no row to
  // measure.
  const int row_height =
      catalogue.Count() > 0 && ListView_GetItemRect(list, 0, &row_rect, LVIR_BOUNDS) ? row_rect.bottom - row_rect.top
                                                                                     : 0;
  GrowBy(GrowthOfReading(static_cast<int>(row_enabled_.size()), row_height));
}

void MainWindow::ShowMessage(const std::string& text, Icon icon) {
  desk_.ShowBox(window_, L"Komunikat", Utf16(text), icon == Icon::kError ? BoxIcon::kError : BoxIcon::kInformation,
                {});
}

void MainWindow::ShowReportWritten(const std::string& text, const std::string& path) {
  // The box gets the full path even when the report was written under a relative name.
  ShowClosingBox(*this, text, FullName(path));
}

void MainWindow::ShowReportWrittenWithWorkbook(const std::string& text, const std::string& path,
                                               const WorkbookContent& workbook) {
  ShowClosingBoxWithWorkbook(*this, text, FullName(path), workbook);
}

void MainWindow::ShowLoadError(const std::string& text, const LoadError& error) {
  ShowMessage(text + "\r\n" + error.what(), Icon::kError);
}

int MainWindow::AskInBox(const std::string& text, const std::vector<std::string>& extras) {
  std::vector<std::wstring> buttons;
  for (const std::string& extra : extras) buttons.push_back(Utf16(extra));
  // The extra texts become further buttons, in the order given, and the box's answer is returned
  // unchanged.
  return desk_.ShowBox(window_, L"Komunikat", Utf16(text), BoxIcon::kInformation, buttons);
}

void MainWindow::ShowErrorInBox(const std::string& text) {
  desk_.ShowBox(window_, L"Komunikat", Utf16(text), BoxIcon::kError, {});
}

void MainWindow::OpenInViewer(const std::string& file, const char* not_opened) {
  if (!desk_.OpenFile(Utf16(file))) {
    // The file's name is joined directly to not_opened, which has to bring its own space or line
    // break at the end.
    desk_.ShowBox(window_, L"Komunikat", Utf16(not_opened + file), BoxIcon::kWarning, {});
  }
}

std::string MainWindow::AskWorkbookName(const std::string& proposed) {
  FileQuestion question;
  question.title = L"Zapisz arkusz";
  question.kind_name = L"Arkusz (*.xlsx)";
  question.kind_pattern = L"*.xlsx";
  // No starting folder is set here, unlike in AskReportName.
  question.proposed = Utf16(proposed);
  question.suffix = L"xlsx";
  return Utf8(desk_.AskSaveName(window_, question));
}

std::string MainWindow::DocumentsFolder() { return Utf8(desk_.DocumentsFolder()); }

}  // namespace zestawnica::win32
