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
  explicit FileNameEdit(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);

  // The file name of the text, by FileNameOfText.
  QString FileName() const { return FileNameOfText(text()); }

  // The folder the dialog opens in when the field names no existing one.
  void SetInitialDir(const QString& folder) { initial_dir_ = folder; }
  const QString& initial_dir() const { return initial_dir_; }

 private:
  void Browse();

  QLineEdit* edit_;
  QToolButton* button_;
  QString initial_dir_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_FILE_NAME_EDIT_H_
