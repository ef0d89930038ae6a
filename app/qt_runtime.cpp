// The runtime services on Qt.
#include "qt_runtime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "library/file_io.h"

namespace ks::view {

namespace {

// The shortest time between two rounds of event processing in DoEvents.
constexpr qint64 kYieldGapMs = 5;

std::string local_path(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Paints an image of a widget on a page of `device`, drawn at three times the screen resolution
// so that it stays sharp on paper, as large as fits the page, centred at the top; in shades of
// grey when the player asked for a grey-scale print (Qt's PDF writer has no colour mode of its
// own, so the image carries it). False when the device refused the page or the painting.
bool paint_widget(QPaintDevice& device, QWidget& w, QPrinter::ColorMode mode) {
  constexpr int kSharpness = 3;
  QImage image(w.size() * kSharpness, QImage::Format_RGB32);
  image.setDevicePixelRatio(kSharpness);
  image.fill(w.palette().color(QPalette::Window));
  QPainter ip(&image);
  w.render(&ip, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  ip.end();
  if (mode == QPrinter::GrayScale) image.convertTo(QImage::Format_Grayscale8);

  QPainter p;
  if (!p.begin(&device)) return false;
  const QRect page = p.viewport();
  const double scale = std::min(static_cast<double>(page.width()) / w.width(),
                                static_cast<double>(page.height()) / w.height());
  const QRectF target((page.width() - w.width() * scale) / 2, 0, w.width() * scale, w.height() * scale);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, image);
  return p.end();
}

// Prints an image of a widget into the PDF file `file`, on the page the printer was given (size,
// orientation, margins, resolution) and in its colour mode. Qt's PDF engine neither tells a failed
// write into its file nor flushes it: the PDF is made in memory and written as a puzzle file is
// saved, whole or not at all, the old file of that name left as it was when the write fails.
PrintResult print_to_file(const QPrinter& printer, QWidget& w, const QString& file) {
  PrintResult result{PrintOutcome::Failed, local_path(file), ""};
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageLayout(printer.pageLayout());
  writer.setResolution(printer.resolution());
  writer.setPdfVersion(printer.pdfVersion());
  writer.setCreator(printer.creator());
  writer.setTitle(printer.docName());
  // A page painted into memory fails only for want of memory.
  if (!paint_widget(writer, w, printer.colorMode())) {
    result.why = error_reason(ENOMEM);
    return result;
  }
  result.why = write_file(result.file, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
  if (result.why.empty()) result.outcome = PrintOutcome::Printed;
  return result;
}

// The save dialog. Qt checks the name for an existing file and asks before it is replaced; the
// name is completed first (with_filter_suffix, after the filter chosen last), so the question is
// about the file that will be written. A name that is an existing folder stays as typed: the
// dialog goes into it.
class SaveDialog : public QFileDialog {
 public:
  SaveDialog(QWidget* parent, const QString& filter, const QString& required_ending)
      : QFileDialog(parent, QString(), QString(), filter), required_ending_(required_ending) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
  }

  void accept() override {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = selectedFiles().value(0);
    if (edit && !typed.isEmpty() && !QFileInfo(typed).isDir()) {
      const QString full = with_filter_suffix(typed, selectedNameFilter(), required_ending_);
      if (full != typed && full.startsWith(typed)) {
        // A file picked in the list would stand before the typed name: the name is what counts.
        for (const char* view : {"listView", "treeView"})
          if (auto* v = findChild<QAbstractItemView*>(QLatin1String(view)); v && v->selectionModel())
            v->selectionModel()->clearSelection();
        edit->setText(edit->text() + full.mid(typed.size()));
      }
    }
    QFileDialog::accept();
  }

 private:
  QString required_ending_;
};

}  // namespace

QString qt_file_filter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
    }
    // The description names its patterns already ("Schema (*.sc+)"): Qt shows them once.
    QString description = parts[i].trimmed();
    if (description.endsWith(QLatin1Char(')')) && description.contains(QStringLiteral(" (")))
      description.truncate(description.lastIndexOf(QStringLiteral(" (")));
    out << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

QString with_filter_suffix(const QString& file, const QString& selected_filter,
                           const QString& required_ending) {
  if (file.isEmpty()) return file;
  if (!required_ending.isEmpty()) return file.endsWith(required_ending) ? file : file + required_ending;
  if (QFileInfo(file).fileName().contains(QLatin1Char('.'))) return file;
  const qsizetype open = selected_filter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = selected_filter.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close < open) return file;
  const QString first = selected_filter.mid(open + 1, close - open - 1).section(QLatin1Char(' '), 0, 0);
  if (!first.startsWith(QStringLiteral("*.")) || first.size() < 3 || first.mid(2).contains(QLatin1Char('*')))
    return file;  // a filter of any file: the name stands as typed
  return file + first.mid(1);
}

QtRuntime::QtRuntime() {
  wake_.setSingleShot(true);
  since_events_.start();
}

void QtRuntime::DoEvents() {
  if (since_events_.elapsed() < kYieldGapMs) return;
  if (check_at_yield) check_at_yield();
  QCoreApplication::processEvents();
  since_events_.start();
  end_if_asked();
}

void QtRuntime::WaitEvents(int max_ms) {
  if (check_at_yield) check_at_yield();
  QCoreApplication::processEvents();
  end_if_asked();
  if (max_ms > 0) {
    // The timer's expiry is itself an event, so the wait ends by max_ms at the latest.
    wake_.start(max_ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake_.stop();
    end_if_asked();
  }
  since_events_.start();
}

MsgAnswer QtRuntime::MsgBox(const std::string& text, MsgButtons buttons) {
  end_if_asked();
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QGuiApplication::applicationDisplayName());
  box.setText(QString::fromStdString(text));
  if (buttons == MsgButtons::OkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  box.setDefaultButton(QMessageBox::Ok);
  // The question waits for the player, not the work: the ordinary pointer while it is up.
  if (busy_ > 0) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  const int answer = box.exec();
  if (busy_ > 0) QGuiApplication::restoreOverrideCursor();
  end_if_asked();
  return answer == QMessageBox::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void QtRuntime::Busy(bool on) {
  if (on && busy_++ == 0) QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  if (!on && busy_ > 0 && --busy_ == 0) QGuiApplication::restoreOverrideCursor();
}

void QtRuntime::Beep() { QApplication::beep(); }

float QtRuntime::Timer() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

double QtRuntime::timeGetTime() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<double>(clock.msecsSinceReference());
}

std::string QtRuntime::ShowOpen(const std::string& filter) {
  end_if_asked();
  const QString qt_filter = qt_file_filter(filter);
  const QString file = answer_file_dialog
                           ? answer_file_dialog(qt_filter, false)
                           : QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                                          QString(), qt_filter);
  end_if_asked();
  return local_path(file);
}

std::string QtRuntime::ShowSave(const std::string& filter, const std::string& ending) {
  end_if_asked();
  const QString qt_filter = qt_file_filter(filter);
  const QString required = QString::fromStdString(ending);
  QString file;
  if (answer_file_dialog) {
    const QString first_filter = qt_filter.section(QStringLiteral(";;"), 0, 0);
    file = with_filter_suffix(answer_file_dialog(qt_filter, true), first_filter, required);
  } else {
    SaveDialog dialog(QApplication::activeWindow(), qt_filter, required);
    if (dialog.exec() == QDialog::Accepted) file = dialog.selectedFiles().value(0);
  }
  end_if_asked();
  return local_path(file);
}

PrintResult QtRuntime::PrintForm(Form& form) {
  QWidget* w = form_widget_ ? form_widget_(form) : nullptr;
  if (!w) return {.outcome = PrintOutcome::Failed};
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  const int answer = dialog.exec();
  end_if_asked();
  if (answer != QDialog::Accepted) return {.outcome = PrintOutcome::Cancelled};
  // "Stampa su file (PDF)" leaves the file's name in the printer; whatever the format, Qt would
  // write that file with its PDF engine.
  if (!printer.outputFileName().isEmpty()) return print_to_file(printer, *w, printer.outputFileName());
  // A printer that took the page but could not finish the job says so in its state.
  const bool printed = paint_widget(printer, *w, printer.colorMode()) &&
                       printer.printerState() != QPrinter::Error &&
                       printer.printerState() != QPrinter::Aborted;
  return {.outcome = printed ? PrintOutcome::Printed : PrintOutcome::Failed};
}

PrintResult QtRuntime::print_form_to_pdf(Form& form, const QString& file) {
  QWidget* w = form_widget_ ? form_widget_(form) : nullptr;
  if (!w) return {.outcome = PrintOutcome::Failed};
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  return print_to_file(printer, *w, file);
}

std::string QtRuntime::AppPath() { return local_path(QCoreApplication::applicationDirPath()); }

void QtRuntime::end_program() {
  ending_ = true;
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::quit();
}

void QtRuntime::end_if_asked() {
  if (!ending_) return;
  // A procedure is still running and would never return to the event loop: end here.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace ks::view
