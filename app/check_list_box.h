// A list of rows with check boxes, some of which can be disabled. The user
// ticks a row by its check box or with the space bar on the current row;
// "+" and "-" tick or untick every enabled row. Every change by the user
// raises clickCheck once; changes by the program raise nothing.
#ifndef ZESTAWNICA_APP_CHECK_LIST_BOX_H_
#define ZESTAWNICA_APP_CHECK_LIST_BOX_H_

#include <QListWidget>

namespace zestawnica {

class CheckListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit CheckListBox(QWidget* parent = nullptr);

  // Removes every row.
  void Clear();

  // Appends an unticked, enabled row; returns its position.
  int AddRow(const QString& name);

  void SetRowEnabled(int row, bool enabled);
  bool IsRowEnabled(int row) const;
  bool IsTicked(int row) const;
  int RowCount() const { return count(); }

  // The height of one row as the list lays it out.
  int RowHeight() const;

 signals:
  // A tick was changed by the user.
  void clickCheck();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Ticks or unticks every enabled row.
  void TickAll(bool ticked);
  void OnItemChanged(QListWidgetItem* item);

  bool changing_ = false;  // the program is changing rows
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_CHECK_LIST_BOX_H_
