// A field holding a file name, with a button that opens the file dialog.
#ifndef ZESTAWNICA_APP_FILE_NAME_EDIT_H_
#define ZESTAWNICA_APP_FILE_NAME_EDIT_H_

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/file_fields.h"

class QLineEdit;
class QMimeData;
class QToolButton;

namespace zestawnica {

// FileNameOfText, TextOfChosenFile and KindOfFile of app/file_fields.h for
// Qt's texts.
QString FileNameOfText(const QString& text);
QString TextOfChosenFile(const QString& file_name);
FileKind KindOfFile(const QString& file_name);

// The local files that dragged data names, in its order (none when data
// is null or names no local file).
QStringList LocalFilesOf(const QMimeData* data);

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

  // The folder the dialog opens in when neither this field nor its
  // neighbour names an existing one.
  void SetInitialDir(const QString& folder) { initial_dir_ = folder; }
  const QString& initial_dir() const { return initial_dir_; }

  // The field whose file's folder the dialog opens in when this field
  // names none; it must outlive this one.
  void SetNeighbour(const FileNameEdit* neighbour) { neighbour_ = neighbour; }

  // The existing folder the field's file name names, or an empty text
  // when it names none (a bare name names none).
  QString NamedFolder() const;

  // The button that opens the dialog; it follows the field in the Tab order.
  QToolButton* browseButton() const { return button_; }

 signals:
  // Return or Enter was pressed in the field.
  void returnPressed();

 protected:
  // A file dropped on the field takes the place of its text, written as
  // the dialog writes a chosen file.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private slots:
  void onBrowseClicked();

 private:

  QLineEdit* edit_;
  QToolButton* button_;
  QString kind_filter_;
  QString initial_dir_;
  const FileNameEdit* neighbour_ = nullptr;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_FILE_NAME_EDIT_H_
