/*
 * Keeps a list of tickable rows and raises clickCheck when the user alters a tick. Qt raises
 * itemChanged for other item changes too, so each row stores the tick last seen, and OnItemChanged
 * compares it with the current one. Methods that alter rows set changing_ meanwhile, which makes
 * that slot return at once.
 */
#include "app/check_list_box.h"

#include <QKeyEvent>

namespace zestawnica {

namespace {

// The tick last seen on a row, to tell tick changes from other changes.
constexpr int kSeenTickRole = Qt::UserRole + 1;

}  // namespace

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(false);
  connect(this, &QListWidget::itemChanged, this, &CheckListBox::OnItemChanged);
}

void CheckListBox::Clear() {
  changing_ = true;
  clear();
  changing_ = false;
}

int CheckListBox::AddRow(const QString& name) {
  changing_ = true;
  auto* item = new QListWidgetItem(name);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setData(kSeenTickRole, false);
  addItem(item);
  changing_ = false;
  return count() - 1;
}

// row must lie in 0 to count() - 1, as item() gives null elsewhere.
void CheckListBox::SetRowEnabled(int row, bool enabled) {
  changing_ = true;
  QListWidgetItem* row_item = item(row);
  row_item->setFlags(enabled ? row_item->flags() | Qt::ItemIsEnabled
                             : row_item->flags() & ~Qt::ItemIsEnabled);
  changing_ = false;
}

bool CheckListBox::IsRowEnabled(int row) const { return item(row)->flags() & Qt::ItemIsEnabled; }

bool CheckListBox::IsTicked(int row) const { return item(row)->checkState() == Qt::Checked; }

int CheckListBox::RowHeight() const { return count() > 0 ? sizeHintForRow(0) : 0; }

void CheckListBox::keyPressEvent(QKeyEvent* event) {
  if (event->text() == "+" || event->text() == "-") {
    TickAll(event->text() == "+");
    return;
  }
  QListWidget::keyPressEvent(event);
}

// With one row ticked, one unticked and one disabled, "+" alters only the second and raises
// clickCheck once; another "+" raises nothing.
void CheckListBox::TickAll(bool ticked) {
  bool changed = false;
  changing_ = true;
  for (int row = 0; row < count(); ++row) {
    if (!IsRowEnabled(row) || IsTicked(row) == ticked) continue;
    item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // OnItemChanged is muted here, so the stored tick is set by hand; left stale, a later change
    // to the row would pass for a user's tick.
    item(row)->setData(kSeenTickRole, ticked);
    changed = true;
  }
  changing_ = false;
  if (changed) emit clickCheck();
}

void CheckListBox::OnItemChanged(QListWidgetItem* item) {
  if (changing_) return;
  const bool ticked = item->checkState() == Qt::Checked;
  if (item->data(kSeenTickRole).toBool() == ticked) return;
  // setData raises itemChanged again from within this slot; the flag ends that nested call at
  // once.
  changing_ = true;
  item->setData(kSeenTickRole, ticked);
  changing_ = false;
  emit clickCheck();
}

}  // namespace zestawnica
