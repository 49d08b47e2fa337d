#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <utility>

// The list of files a run may convert: the bare names of the regular files of one
// directory that match a wildcard mask, with extended selection. It reads names and
// reports the user's selection; it does not open, convert or watch the files.

namespace plaindoc {

class FileListBox : public QListWidget {
  Q_OBJECT

 public:
  // Lists the current directory with the default mask "*.htm*;*.sht*".
  explicit FileListBox(QWidget* parent = nullptr);

  // Each of these reads the list anew: nothing is selected afterwards and Change
  // is emitted. A directory that cannot be read lists nothing.
  void SetDirectory(const QString& dir);
  void SetMask(const QString& mask);
  void Reload();

  // While one lives, SetDirectory, SetMask and Reload only note that the list is to
  // be read anew; it is read once when the last one goes. For a window that sets
  // the directory and the mask several times while it is being made.
  class Deferral {
   public:
    explicit Deferral(FileListBox& list) : list_(list) { ++list_.deferrals_; }
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;
    ~Deferral() {
      if (--list_.deferrals_ == 0 && std::exchange(list_.read_pending_, false)) list_.Reload();
    }

   private:
    FileListBox& list_;
  };

  // Absolute, without a trailing "/" except for "/" itself.
  QString Directory() const { return directory_; }
  QString Mask() const { return mask_; }

  // Selects exactly the rows of these names, given as the file system holds them,
  // the first of them made the current row; emits nothing, as no user changed the
  // selection. Returns the names that are not listed.
  QList<QByteArray> SelectFileNames(const QList<QByteArray>& names);

  // The selected names, in list order.
  QStringList SelectedNames() const;
  // The same names as the file system holds them, to open the files by.
  QList<QByteArray> SelectedFileNames() const;

 signals:
  // The user changed the selection (mouse or keys); never emitted for a reread.
  void Click();
  // The list was read anew, or the user's change of the selection also moved the
  // current item (emitted right after Click then).
  void Change();
  // A double-click on an item, after the Click of its first press.
  void DoubleClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Runs a base handler as the user's action and emits the signals it caused, once
  // the outermost handler is done.
  template <class F>
  void AsUser(F&& base);

  QString directory_;
  QString mask_;
  int deferrals_ = 0;               // Deferral objects alive
  bool read_pending_ = false;       // a read was asked for meanwhile
  QList<QByteArray> file_names_;    // row by row, the names as the file system holds them
  int user_depth_ = 0;              // nesting of user-event handlers under way
  bool selection_touched_ = false;  // the selection changed inside them
  bool double_clicked_ = false;     // an item was double-clicked inside them
  int notified_current_row_ = -1;   // the current row when Change last ran
};

}  // namespace plaindoc
