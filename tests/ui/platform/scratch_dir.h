#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A temporary directory tree for the browsing controls, named by its resolved path
// (the one the system reports as current directory). The process's current directory
// is put back when it goes.

namespace plaindoc::testing {

class ScratchDir {
 public:
  ScratchDir() : previous_(QDir::currentPath()) {}
  ~ScratchDir() { QDir::setCurrent(previous_); }

  bool IsValid() const { return temp_.isValid(); }
  QString Path() const { return QFileInfo(temp_.path()).canonicalFilePath(); }
  QString Path(const QString& name) const { return Path() + u'/' + name; }

  bool MakeFile(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::WriteOnly);
  }
  bool MakeDir(const QString& name) const { return QDir().mkpath(Path(name)); }
  bool MakeLink(const QString& target, const QString& name) const {
    return QFile::link(target, Path(name));
  }

 private:
  QString previous_;
  QTemporaryDir temp_;
};

}  // namespace plaindoc::testing
