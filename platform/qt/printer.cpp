#include "platform/qt/printer.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/report/paint.h"

namespace platform::qt {

namespace {

using Kind = report::PrintOutcome::Kind;

// A system's reason ("No space left on device") as part of a sentence.
std::string lowered(std::string reason) {
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

std::string cannotWrite(const QString& why) {
  return why.isEmpty() ? "the file cannot be written" : "the file cannot be written (" + lowered(why.toStdString()) + ")";
}

std::string printerTarget(const QPrinter& printer) {
  return printer.printerName().isEmpty() ? std::string("the printer") : printer.printerName().toStdString();
}

// Paints the pages in `order` on an open painter; answers how many it painted.
int paintSequence(QPrinter& printer, QPainter& painter, const report::PageStore& pages, const std::vector<int>& order) {
  int printed = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && !printer.newPage()) break;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    report::paintPage(painter, pages.read(order[i]), QRectF(0, 0, paper.width(), paper.height()));
    ++printed;
  }
  return printed;
}

// Paints on the printer itself (not a file).
report::PrintOutcome paintOnPrinter(QPrinter& printer, const report::PageStore& pages, const std::vector<int>& order) {
  QPainter painter;
  if (!painter.begin(&printer)) return {Kind::Failed, printerTarget(printer), "the printer cannot be used", 0};
  const int printed = paintSequence(printer, painter, pages, order);
  const bool ended = painter.end();
  if (!ended || printed != static_cast<int>(order.size()) || printer.printerState() == QPrinter::Error)
    return {Kind::Failed, printerTarget(printer), "the printer cannot be used", printed};
  return {Kind::Printed, printerTarget(printer), {}, printed};
}

// A PDF file written whole ends with its end-of-file mark; a file whose
// writing stopped part-way does not.
bool writtenWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 16) return false;
  file.seek(file.size() - std::min<qint64>(file.size(), 64));
  return file.readAll().contains("%%EOF");
}

// Why a file did not come out whole, looking at the folder it went to.
std::string notWhole(const QString& folder) {
  const QStorageInfo storage(folder);
  if (storage.isValid() && storage.bytesAvailable() < 64 * 1024) return "the disk is full";
  return "the file could not be written whole";
}

// Writes the pages into `temp` (a new file), checked whole afterwards.
// Answers an empty reason when it was.
std::string paintIntoFile(QPrinter& printer, const QString& temp, const report::PageStore& pages,
                          const std::vector<int>& order, int& printed) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(temp);
  QPainter painter;
  if (!painter.begin(&printer)) return cannotWrite({});
  printed = paintSequence(printer, painter, pages, order);
  const bool ended = painter.end();
  if (!ended || printed != static_cast<int>(order.size()) || printer.printerState() == QPrinter::Error ||
      !writtenWhole(temp))
    return notWhole(QFileInfo(temp).absolutePath());
  return {};
}

// Copies the finished file `from` into `target` (a device), every write checked.
std::string copyInto(const QString& from, const QString& target) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return cannotWrite(in.errorString());
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return cannotWrite(out.errorString());
  while (!in.atEnd()) {
    const QByteArray block = in.read(64 * 1024);
    if (block.isEmpty() && in.error() != QFileDevice::NoError) return cannotWrite(in.errorString());
    if (out.write(block) != block.size()) return cannotWrite(out.errorString());
  }
  if (!out.flush()) return cannotWrite(out.errorString());
  out.close();
  if (out.error() != QFileDevice::NoError) return cannotWrite(out.errorString());
  return {};
}

report::PrintOutcome printToFile(QPrinter& printer, const report::PageStore& pages, const std::vector<int>& order,
                                 const QString& asked) {
  const std::string shown = asked.toStdString();
  const QFileInfo info(asked);
  if (info.exists() && info.isDir()) return {Kind::Failed, shown, "it is a folder", 0};
  // A link is followed: the file it names gets the print.
  const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
  struct stat st {};
  const bool plain = ::stat(QFile::encodeName(target).constData(), &st) != 0 || S_ISREG(st.st_mode);
  // A pipe or a socket would hold the print up until something reads it.
  if (!plain && !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode)) return {Kind::Failed, shown, "it is not a file", 0};

  // Written beside the file asked for, so that taking its name is one step;
  // a device gets its copy from the temporary folder.
  const QString folder = plain ? QFileInfo(target).absolutePath() : QDir::tempPath();
  QTemporaryFile temp(folder + "/." + QFileInfo(target).fileName() + ".XXXXXX");
  if (!temp.open()) return {Kind::Failed, shown, cannotWrite(temp.errorString()), 0};
  const QString tempName = temp.fileName();
  temp.close();

  int printed = 0;
  std::string reason = paintIntoFile(printer, tempName, pages, order, printed);
  printer.setOutputFileName(asked);
  if (!reason.empty()) return {Kind::Failed, shown, reason, printed};

  if (!plain) {
    reason = copyInto(tempName, target);
    if (!reason.empty()) return {Kind::Failed, shown, reason, printed};
    return {Kind::Printed, shown, {}, printed};
  }
  // The print takes the permissions of the file it replaces; a new one
  // those of a new file of the user's.
  if (info.exists())
    temp.setPermissions(QFile::permissions(target));
  else
    temp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(target).constData()) != 0)
    return {Kind::Failed, shown, cannotWrite(QString::fromLocal8Bit(std::strerror(errno))), printed};
  temp.setAutoRemove(false);  // it is the print now
  return {Kind::Printed, shown, {}, printed};
}

}  // namespace

PrinterChoices& printerChoices() {
  static PrinterChoices choices;
  return choices;
}

std::unique_ptr<QPrinter> choicePrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const PrinterChoices& c = printerChoices();
  if (!c.chosen) return printer;
  if (!c.outputFile.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(c.outputFile);
  } else {
    printer->setOutputFormat(c.format);
    if (c.format == QPrinter::NativeFormat && !c.printerName.isEmpty()) printer->setPrinterName(c.printerName);
  }
  printer->setCopyCount(c.copies);
  printer->setCollateCopies(c.collate);
  printer->setPageOrder(c.order);
  printer->setColorMode(c.color);
  printer->setDuplex(c.duplex);
  return printer;
}

void keepChoices(const QPrinter& printer) {
  PrinterChoices& c = printerChoices();
  c.chosen = true;
  c.format = printer.outputFormat();
  c.printerName = printer.printerName();
  c.outputFile = printer.outputFileName();
  c.copies = std::max(printer.copyCount(), 1);
  c.collate = printer.collateCopies();
  c.order = printer.pageOrder();
  c.color = printer.colorMode();
  c.duplex = printer.duplex();
}

std::vector<int> pageSequence(int from, int to, int copies, bool collate, bool reverse) {
  std::vector<int> pages;
  for (int p = from; p <= to; ++p) pages.push_back(p);
  if (reverse) std::reverse(pages.begin(), pages.end());
  std::vector<int> order;
  copies = std::max(copies, 1);
  if (collate) {
    for (int c = 0; c < copies; ++c) order.insert(order.end(), pages.begin(), pages.end());
  } else {
    for (int p : pages) order.insert(order.end(), static_cast<std::size_t>(copies), p);
  }
  return order;
}

report::PrintOutcome printPages(QPrinter& printer, const report::PageStore& pages, int from, int to) {
  from = std::max(from, 1);
  to = to > 0 ? std::min(to, pages.count()) : pages.count();
  const QString file = printer.outputFileName();
  const std::string target = file.isEmpty() ? printerTarget(printer) : file.toStdString();
  if (from > to) return {Kind::Failed, target, "there is no page to print in that range", 0};
  // The copies are the printer's own where it makes them (a printer's
  // driver), else painted here; the order is always painted here, so the
  // printer is not to turn the pages round again.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
  const std::vector<int> order =
      pageSequence(from, to, copies, printer.collateCopies(), printer.pageOrder() == QPrinter::LastPageFirst);
  if (copies > 1) printer.setCopyCount(1);
  printer.setPageOrder(QPrinter::FirstPageFirst);
  printer.setFullPage(true);
  if (file.isEmpty()) return paintOnPrinter(printer, pages, order);
  return printToFile(printer, pages, order, file);
}

}  // namespace platform::qt
