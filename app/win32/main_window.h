// The main window for Windows, written with the Win32 API and its common
// controls: two file fields, "Czytaj", "Statystyka", a progress bar and the
// check list of the attributes. Every rule of the run is the core's; this
// holds the controls, the messages and the system's dialogs.
#ifndef ZESTAWNICA_APP_WIN32_MAIN_WINDOW_H_
#define ZESTAWNICA_APP_WIN32_MAIN_WINDOW_H_

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "app/closing_box.h"
#include "app/commands.h"
#include "app/front_end.h"
#include "app/win32/window_desk.h"
#include "app/window_commands.h"
#include "app/working_data.h"

namespace zestawnica::win32 {

// Whether the program file at program_path (as GetModuleFileNameW gives
// it) lies in the system's folder of installed programs ("Program Files",
// either of its views): an installed program, whose folder belongs to the
// system even where this user could write it.
bool IsInstalledProgram(const std::wstring& program_path);

// The caption of the error box for the program file at program_path.
std::wstring ApplicationTitle(const std::wstring& program_path);

class MainWindow : public FrontEnd, private ClosingBoxDesk, private CommandDesk {
 public:
  struct Setup {
    std::wstring program_path;  // the program file's full name
    // Installed (IsInstalledProgram): the report goes beside the parcels
    // file, the dialogs start in the working folder, and the files last
    // read are kept under settings_key of the user's registry and shown
    // at the start.
    bool installed = false;
    std::wstring settings_key = L"Software\\Zestawnica";
  };

  // Creates the window, hidden, over data, which must outlive it, asking
  // the desktop through desk, which must outlive it too.
  MainWindow(HINSTANCE instance, WorkingData& data, WindowDesk& desk, const Setup& setup);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() override;

  // The window; once the program ends (after "Statystyka" or a close) no
  // window any more (IsWindow is false).
  HWND handle() const { return window_; }

  // Fills the fields with files (UTF-8), shared out by ShareOutFiles
  // (app/file_fields.h). Returns the files left without a field.
  std::vector<std::string> SetFiles(const std::vector<std::string>& files);

  // Runs the program's message loop, with the keys of a dialog (Tab, Alt,
  // Return), until the window is gone; returns the exit code.
  int RunMessageLoop();

  // FrontEnd.
  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressMinimum(int32_t minimum) override;
  void SetProgressMaximum(int32_t maximum) override;
  void SetProgressPosition(int32_t position) override;
  void StillWorking() override;
  void ShowCatalogue(const Catalogue& catalogue) override;
  void ShowMessage(const std::string& text, Icon icon) override;
  void ShowReportWritten(const std::string& text, const std::string& path) override;
  void ShowReportWrittenWithWorkbook(const std::string& text, const std::string& path,
                                     const WorkbookContent& workbook) override;
  void ShowLoadError(const std::string& text, const LoadError& error) override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                        DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

  // The handlers, one a message.
  void OnCreate();
  void OnSize();
  void OnCommand(int id, int code);
  LRESULT OnNotify(const NMHDR& header);
  void OnDropFiles(HDROP drop);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void OnSettingChange(UINT setting);
  void OnGetMinMaxInfo(MINMAXINFO& limits);
  void OnPaint();
  // The focus leaves with the window and comes back to where it was, at
  // first to the parcels field, as in a dialog.
  void OnActivate(bool active);
  void OnClose();
  void OnDestroy();
  // "+" and "-" on the list tick or untick every enabled row.
  bool OnListChar(wchar_t character);

  void CreateControls();
  // The fonts of the window's DPI: the system's message font, and its bold.
  void CreateFonts();
  // Places the controls for the client area's width and height: the
  // designed places at 96 dpi scaled to the window's, widened for a larger
  // font; the fields take every pixel the window gains in width, the list
  // every pixel below the panel.
  void Layout();
  // The height of a field's line and of a button: the designed 21 pixels,
  // or more where the font needs it.
  int FieldHeight() const;
  // The panel's height at the current DPI and font.
  int PanelHeight() const;
  // Design pixels at the window's DPI.
  int Scaled(int pixels) const;
  // Opens at the designed place, or as near it as keeps all of the window
  // in its monitor's work area.
  void PlaceAtDesignedPlace();
  // Grows the window by extra pixels as GrownFrame (app/window_place.h)
  // says, within its monitor's work area.
  void GrowBy(int extra);

  HWND Control(int id) const { return GetDlgItem(window_, id); }
  std::string FieldText(int id) const;
  void SetFieldText(int id, const std::string& text);
  // The browse button of field: Windows' open dialog for its kind of file.
  void Browse(int field);

  // Runs command with both command buttons disabled and the window's
  // input dropped while it paints on, shows an error that leaves it in the
  // error box, then enables what the state it left allows.
  void RunCommand(void (MainWindow::*command)());
  // "Czytaj" over the files the fields name.
  void Read();
  // "Statystyka" into where the window's reports go.
  void CountAndEnd();
  // Lets the window paint, and the boxes it opens work, while a command
  // runs; input to the window and its controls is dropped meanwhile.
  void PaintWhileWorking();
  // The list takes ticks and focus, and "Statystyka" may run, only over a
  // valid reading.
  void ShowReadingState();
  void OnTicksChanged();
  void TickAll(bool ticked);
  bool IsTicked(int row) const;
  void ShowLastFilesRead();

  // ClosingBoxDesk.
  int AskInBox(const std::string& text, const std::vector<std::string>& extras) override;
  void ShowErrorInBox(const std::string& text) override;
  void OpenInViewer(const std::string& file, const char* not_opened) override;
  std::string AskWorkbookName(const std::string& proposed) override;
  std::string DocumentsFolder() override;

  // CommandDesk. An installed program keeps the files read in the user's
  // registry; the window goes once the command returns.
  void ShowErrorBox(const std::string& message, const std::string& reason) override;
  std::string AskReportName() override;
  void KeepFilesRead(const std::string& parcels, const std::string& points) override;
  void EndProgram() override;

  WorkingData& data_;
  WindowCommands commands_{data_, *this, *this};
  WindowDesk& desk_;
  Setup setup_;
  HWND window_ = nullptr;
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT bold_font_ = nullptr;
  std::string dialog_folder_;      // where the browse dialogs start
  std::vector<bool> row_enabled_;  // of the list's rows
  HWND focused_ = nullptr;         // the control that had the focus
  int32_t progress_minimum_ = 0;
  int32_t progress_maximum_ = 100;
  bool working_ = false;        // a command runs
  bool changing_rows_ = false;  // the program changes the list's rows
  bool ended_ = false;          // the report is told: the program ends
};

}  // namespace zestawnica::win32

#endif  // ZESTAWNICA_APP_WIN32_MAIN_WINDOW_H_
