// Long runs through the window, headless: 10,000 small files, and 200 files of the
// largest size, converted whole and cancelled at random points. Memory must stay
// flat from file to file, and every output must be what the engine makes of its
// input. Not part of the default test run: tools/load-test runs it.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <random>

#include "batch/output_file.h"
#include "engine/converter.h"
#include "event_watcher.h"
#include "ui/main_form.h"
#include "ui/platform/directory_list_box.h"
#include "ui/platform/file_list_box.h"

using plaindoc::testing::Watcher;

using plaindoc::TMainForm;

namespace {

// Resident memory of this process, in bytes.
long Rss() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// An engine host that reports progress as the run does, when the file bar moves,
// and cancels at the first report that shows the bar at `cancel_at` or beyond:
// where a press of Cancel at that bar position stops the scan.
class RunLikeHost : public plaindoc::EngineHost {
 public:
  RunLikeHost(std::int32_t size, int cancel_at)
      : step_(std::max<std::int32_t>(size / 100, 1)), cancel_at_(cancel_at) {}
  int LineLength() override { return 79; }
  std::int32_t ProgressThreshold() override { return (shown_ + 1) * step_; }
  void ProgressStep(std::int32_t q) override {
    shown_ = q / step_;
    if (cancel_at_ >= 0 && shown_ >= cancel_at_) cancel_ = true;
  }
  bool CancelRequested() override { return cancel_; }

 private:
  std::int32_t step_;
  int cancel_at_;
  std::int32_t shown_ = 0;
  bool cancel_ = false;
};

// The output file's bytes for `html`, cancelled as a press of Cancel at bar
// position `cancel_at` would (never when negative).
QByteArray Expected(const QByteArray& html, int cancel_at = -1) {
  RunLikeHost host(static_cast<std::int32_t>(html.size()), cancel_at);
  plaindoc::Converter converter(host);
  converter.ScanDocument(converter.Load(std::string_view(html.constData(), html.size())));
  return QByteArray::fromStdString(std::string(converter.Lines().Bytes()));
}

// HTML of exactly `size` bytes from a fixed mix of text, markup and references.
QByteArray Document(std::mt19937& random, int size) {
  static const char* const kPieces[] = {"word ",
                                        "longerword ",
                                        "a ",
                                        "\r\n",
                                        "<p>",
                                        "</p>\r\n",
                                        "<b>bold</b> ",
                                        "<i>it</i> ",
                                        "<h2>Head</h2>",
                                        "<ul><li>item<li>next</ul>",
                                        "<ol><li>one",
                                        "</ol>",
                                        "<hr>",
                                        "<br>",
                                        "<pre>  kept   as\r\nis</pre>",
                                        "&amp; ",
                                        "&eacute;",
                                        "&#65;",
                                        "&nbsp;",
                                        "<a href=\"http://h/p\">link</a> ",
                                        "<title>T</title>",
                                        "<center>c</center>",
                                        "<td>cell</td>",
                                        "&unknown; ",
                                        "<!-- note --> "};
  QByteArray text;
  while (text.size() < size) text += kPieces[random() % std::size(kPieces)];
  text.truncate(size);
  return text;
}

double Mean(const std::vector<long>& values, std::size_t from, std::size_t to) {
  return std::accumulate(values.begin() + from, values.begin() + to, 0.0) /
         static_cast<double>(to - from);
}

}  // namespace

class LoadTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir config_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TMainForm> form_;
  QStringList names_;
  std::uint32_t seed_ = 0;

  QString At(const QString& name) const { return dir_->filePath(name); }
  QByteArray Read(const QString& name) const {
    QFile file(At(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }

  // `count` files of random sizes within `smallest`..`largest` bytes.
  void MakeFiles(int count, int smallest, int largest) {
    std::mt19937 random(seed_);
    for (int i = 0; i < count; ++i) {
      const QString name = QString("f%1.htm").arg(i, 5, 10, QChar('0'));
      const int size = smallest + static_cast<int>(random() % (largest - smallest + 1));
      QFile file(At(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(Document(random, size));
      names_ << name;
    }
  }

  void StartWindow(int service_interval) {
    form_ = std::make_unique<TMainForm>();
    form_->SetServiceInterval(service_interval);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->Dir->SetDirectory(dir_->path());
    form_->Files->setFocus();
    QTest::keyClick(form_->Files, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form_->Files->SelectedNames().size(), names_.size());
  }

  void RemoveOutputs() {
    for (const QString& name : names_) QFile::remove(At(QString(name).replace(".htm", ".txt")));
  }

  // Converts every file, sampling memory as each file begins; checks that memory
  // stays flat and that every output is whole.
  void RunWhole(long allowed_growth) {
    std::vector<long> rss;
    QString title;
    bool box = false;
    Watcher sampler([&] {
      box = box || QApplication::activeModalWidget() != nullptr;
      if (form_->windowTitle() != title) {
        title = form_->windowTitle();
        rss.push_back(Rss());
      }
      return false;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    QVERIFY(!box);
    QVERIFY(!form_->Converting());

    // The first tenth settles the allocator; from then on memory must not grow with
    // the number of files.
    QVERIFY2(rss.size() > 20, qPrintable(QString("%1 samples").arg(rss.size())));
    const std::size_t tenth = rss.size() / 10;
    const double early = Mean(rss, tenth, 2 * tenth);
    const double late = Mean(rss, rss.size() - tenth, rss.size());
    qInfo("%lld files, resident memory %.1f MiB early, %.1f MiB late",
          static_cast<long long>(names_.size()), early / 1048576, late / 1048576);
    QVERIFY2(late - early < static_cast<double>(allowed_growth),
             qPrintable(QString("memory grew by %1 bytes").arg(late - early)));

    for (const QString& name : names_) {
      const QByteArray output = Read(QString(name).replace(".htm", ".txt"));
      if (output != Expected(Read(name))) QFAIL(qPrintable(name + " has a wrong output"));
    }
  }

  // Presses Cancel in a random file at a random position of its bar; the files
  // before it are whole, it holds what was converted up to there, none after it
  // is written.
  void RunCancelled(std::mt19937& random) {
    RemoveOutputs();
    const int file = static_cast<int>(random() % names_.size());
    const int target = 1 + static_cast<int>(random() % 95);
    const QString title = names_[file] + " - Plaindoc v1.2/32-bit";
    int pressed_at = -1;
    Watcher cancel([&] {
      if (form_->windowTitle() != title || form_->ProgressBar->value() < target) return false;
      pressed_at = form_->ProgressBar->value();
      QTest::mouseClick(form_->ExitButton, Qt::LeftButton);
      return true;
    });
    QTest::mouseClick(form_->OpenButton, Qt::LeftButton);
    qInfo("cancelled in %s at %d", qPrintable(names_[file]), pressed_at);
    QVERIFY(!form_->Converting());
    QVERIFY(form_->isVisible());

    // A file whose bar jumped past the target in its last step has no press.
    const int last = pressed_at < 0 ? static_cast<int>(names_.size()) - 1 : file;
    for (int i = 0; i < static_cast<int>(names_.size()); ++i) {
      const QString output = QString(names_[i]).replace(".htm", ".txt");
      if (i > last) {
        if (QFile::exists(At(output))) QFAIL(qPrintable(output + " written after the cancel"));
      } else if (Read(output) != Expected(Read(names_[i]), i == file ? pressed_at : -1)) {
        QFAIL(qPrintable(output + " is not what was converted"));
      }
    }
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    const QByteArray seed = qgetenv("PLAINDOC_LOAD_SEED");
    seed_ = seed.isEmpty() ? QRandomGenerator::global()->generate() : seed.toUInt();
    qInfo("PLAINDOC_LOAD_SEED=%u", seed_);
  }

  void init() {
    QDir::setCurrent(QDir::tempPath());
    dir_ = std::make_unique<QTemporaryDir>();
    names_.clear();
  }

  void cleanup() {
    form_.reset();
    QDir::setCurrent(QDir::tempPath());
    dir_.reset();
  }

  void tenThousandSmallFiles() {
    MakeFiles(10000, 100, 4000);
    StartWindow(30);
    RunWhole(4 << 20);
    // Every move of the bars hands over input, so Cancel lands where it is pressed.
    form_->SetServiceInterval(0);
    std::mt19937 random(seed_);
    RunCancelled(random);
  }

  void twoHundredFilesOfTheLargestSize() {
    MakeFiles(200, plaindoc::MaxFileSize, plaindoc::MaxFileSize);
    StartWindow(30);
    RunWhole(4 << 20);
    form_->SetServiceInterval(0);
    std::mt19937 random(seed_ + 1);
    for (int run = 0; run < 3; ++run) RunCancelled(random);
  }
};

QTEST_MAIN(LoadTest)
#include "load_test.moc"
