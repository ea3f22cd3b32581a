/*
 * Builds the file field out of a line edit and a "..." button, and fills it from the dialog or
 * from a dropped file. Both ways end in setText with the text quoted by TextOfChosenFile, so that
 * FileName later reads the same file back. The QString functions at the top convert to UTF-8
 * strings and leave the rules to app/file_fields.h.
 */
#include "app/file_name_edit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace zestawnica {

QString FileNameOfText(const QString& text) {
  // The std::string argument picks the overload of app/file_fields.h; passing the QString on would
  // call this function again without end.
  return QString::fromStdString(zestawnica::FileNameOfText(text.toStdString()));
}

QString TextOfChosenFile(const QString& file_name) {
  return QString::fromStdString(zestawnica::TextOfChosenFile(file_name.toStdString()));
}

FileKind KindOfFile(const QString& file_name) { return zestawnica::KindOfFile(file_name.toStdString()); }

QStringList LocalFilesOf(const QMimeData* data) {
  QStringList files;
  if (data == nullptr) return files;
  for (const QUrl& url : data->urls()) {
    // Addresses that are not local files, such as web links, are passed over.
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

FileNameEdit::FileNameEdit(const QString& kind_filter, QWidget* parent)
    : QWidget(parent), kind_filter_(kind_filter) {
  edit_ = new QLineEdit(this);
  button_ = new QToolButton(this);
  button_->setText("...");
  // The button is reached by Tab, but a click on it does not take the focus out of the line edit.
  button_->setFocusPolicy(Qt::TabFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit_);
  layout->addWidget(button_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Focus given to the whole widget lands in the line edit, so callers need not know its parts.
  setFocusProxy(edit_);
  // A line edit would insert a dropped file's address at the cursor: the
  // field takes the drop whole instead.
  edit_->setAcceptDrops(false);
  setAcceptDrops(true);
  connect(edit_, &QLineEdit::returnPressed, this, &FileNameEdit::returnPressed);
  connect(button_, &QToolButton::clicked, this, &FileNameEdit::onBrowseClicked);
}

QString FileNameEdit::text() const { return edit_->text(); }

void FileNameEdit::setText(const QString& text) { edit_->setText(text); }

QString FileNameEdit::NamedFolder() const {
  return QString::fromStdString(zestawnica::NamedFolder(FileName().toStdString()));
}

void FileNameEdit::dragEnterEvent(QDragEnterEvent* event) {
  // Without this acceptance Qt delivers no drop, so a drag without local files is turned away
  // here.
  if (!LocalFilesOf(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FileNameEdit::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFilesOf(event->mimeData());
  if (files.isEmpty()) return;
  // The field holds one name: of several dropped files the first is taken and the others are
  // ignored.
  setText(TextOfChosenFile(files.first()));
  event->acceptProposedAction();
}

void FileNameEdit::onBrowseClicked() {
  const QFileInfo current(FileName());
  QString folder = NamedFolder();
  // The folder is sought in a fixed order: this field's own, then the neighbour's, then the
  // initial one. The neighbour is asked through NamedFolder, which does not look at its own
  // neighbour, so two fields may point at each other without a loop.
  if (folder.isEmpty() && neighbour_ != nullptr) folder = neighbour_->NamedFolder();
  if (folder.isEmpty()) folder = initial_dir_;
  QFileDialog dialog(this, QString(), folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setNameFilters({kind_filter_, "Wszystkie pliki (*)"});
  // Only the name without its folder is preselected, since the dialog may have opened in another
  // folder than the text names.
  dialog.selectFile(current.fileName());
  // Wide enough for the name, size, type and date columns side by side.
  const QFontMetrics metrics = dialog.fontMetrics();
  dialog.resize(metrics.averageCharWidth() * 110, metrics.height() * 28);
  // A cancelled dialog leaves the text as it was.
  if (dialog.exec() == QDialog::Accepted) setText(TextOfChosenFile(dialog.selectedFiles().value(0)));
}

}  // namespace zestawnica
