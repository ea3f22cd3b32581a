// A field holding a file name, with a button that opens the file dialog.
#ifndef ZESTAWNICA_APP_FILE_NAME_EDIT_H_
#define ZESTAWNICA_APP_FILE_NAME_EDIT_H_

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zestawnica {

// The file name that a field's text stands for: the whole text when a file
// of exactly that name exists, else its first word, words being separated
// by blanks and a word in double quotes holding blanks.
QString FileNameOfText(const QString& text);

// The text the field shows for a chosen file: in double quotes when the
// name holds a blank.
QString TextOfChosenFile(const QString& file_name);

class FileNameEdit : public QWidget {
  Q_OBJECT

 public:
  // A field whose dialog offers the files of kind_filter ("Name (*.ext)")
  // first, and every file second.
  explicit FileNameEdit(const QString& kind_filter, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);

  // The file name of the text, by FileNameOfText.
  QString FileName() const { return FileNameOfText(text()); }

  // The folder the dialog opens in when the field names no existing one.
  void SetInitialDir(const QString& folder) { initial_dir_ = folder; }
  const QString& initial_dir() const { return initial_dir_; }

  // The button that opens the dialog; it follows the field in the Tab order.
  QToolButton* browseButton() const { return button_; }

 signals:
  // Return or Enter was pressed in the field.
  void returnPressed();

 private:
  void onBrowseClicked();

  QLineEdit* edit_;
  QToolButton* button_;
  QString kind_filter_;
  QString initial_dir_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_FILE_NAME_EDIT_H_
