/*
 * Turns a window into a pixel image (QWidget::grab), an SVG drawing (QSvgGenerator) or a one-page
 * PDF (QPdfWriter), and sends these to the clipboard, a printer or a file. Copy and print first
 * check that the top-level window is maximised and show a warning otherwise; saving skips that
 * check. Before a capture, Bring_Forward gives the window focus and lets pending events run. Each
 * render holds a busy cursor while it works, and ensurePolished applies styles before drawing.
 */
#include "views/Imaging.h"

#include "link/File_Dialog_Paths.h"
#include "link/Ui_Services.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace Imaging {
namespace {

// Returns true when the caller must stop. The warning is shown here, so callers only need to
// return false.
bool Refuse_Unless_Maximised(const QWidget* window, const char* title) {
  if (Main_Window_Maximised(window)) return false;
  Ui().Message_Box("The main window must be maximised to use this feature.", title, Msg_Buttons::Ok,
                   Msg_Icon::Warning);
  return true;
}

// The window comes to the front and finishes its pending repaints before it is
// captured, so the image shows what the user is looking at.
void Bring_Forward(QWidget* window) {
  window->setFocus();
  Ui().Process_Events();
}

// Each byte passes through unsigned char, which keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The size test comes first, so the compare offset cannot wrap: "ab" against ".bmp" is simply
// false.
bool Ends_With(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The view box matches the window size, so one SVG unit is one window pixel; render also draws the
// child widgets.
QByteArray Window_Svg(QWidget* window) {
  Busy_Cursor_Scope busy;
  window->ensurePolished();
  QBuffer svg;
  QSvgGenerator generator;
  generator.setOutputDevice(&svg);
  generator.setSize(window->size());
  generator.setViewBox(QRect(QPoint(0, 0), window->size()));
  generator.setResolution(window->logicalDpiX());
  generator.setTitle(window->windowTitle());
  QPainter painter(&generator);
  window->render(&painter);
  painter.end();
  return svg.data();
}

QByteArray Window_Pdf(QWidget* window) {
  Busy_Cursor_Scope busy;
  window->ensurePolished();
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  // One device unit is one pixel of the window, the page exactly the window.
  const int dpi = window->logicalDpiX();
  writer.setResolution(dpi);
  // The page size is the window in points: a 960x540 window at 96 dpi gives 720x405 pt. ExactMatch
  // stops Qt from snapping this to the nearest standard paper size.
  writer.setPageSize(QPageSize(QSizeF(window->size()) * 72.0 / dpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
  writer.setPageMargins(QMarginsF());
  writer.setTitle(window->windowTitle());
  QPainter painter(&writer);
  window->render(&painter);
  painter.end();
  return pdf.data();
}

// A null window gives false; window() climbs to the top-level widget.
bool Main_Window_Maximised(const QWidget* window) { return window && window->window()->isMaximized(); }

QImage Capture_Window(QWidget* window) {
  Busy_Cursor_Scope busy;
  window->ensurePolished();
  return window->grab().toImage();
}

// One QMimeData carries the bitmap, the SVG and the PDF, so the pasting program picks the form it
// reads. The clipboard takes ownership of the object.
bool Copy_To_Clipboard(QWidget* window) {
  if (Refuse_Unless_Maximised(window, "Copy")) return false;
  Bring_Forward(window);
  auto* data = new QMimeData;
  data->setImageData(Capture_Window(window));
  data->setData("image/svg+xml", Window_Svg(window));
  data->setData("application/pdf", Window_Pdf(window));
  QGuiApplication::clipboard()->setMimeData(data);
  return true;
}

// Only widths are compared. A 10-inch-wide window on an 8-inch printable width gives Landscape.
QPageLayout::Orientation Suited_Orientation(QSizeF window_size, QSizeF printable_portrait) {
  return window_size.width() > printable_portrait.width() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// For an image of 1200x800, an area of 1000x1000 and a caption of 50, the room is 1000x950 and the
// image scales to 1000x666.7 at left 0, y 50. A smaller image keeps its size and is centred. If
// the caption is taller than the area, the room height stays at 0 rather than going negative.
Page_Plan Plan_Page(QSizeF image_size, QSizeF area, double caption_height) {
  const QSizeF room(area.width(), std::max(0.0, area.height() - caption_height));
  QSizeF size = image_size;
  if (size.width() > room.width() || size.height() > room.height()) size.scale(room, Qt::KeepAspectRatio);
  const double left = (area.width() - size.width()) / 2;
  return {QRectF(left, 0, size.width(), caption_height), QRectF(QPointF(left, caption_height), size)};
}

bool Print_Image(QWidget* window, QPrinter& printer) {
  if (Refuse_Unless_Maximised(window, "Print")) return false;
  Bring_Forward(window);
  const QImage image = Capture_Window(window);
  const QString caption = window->windowTitle();

  // The window prints at its physical size on a 96-dpi screen where the page has room.
  const QSizeF window_inches = QSizeF(window->size()) / 96.0;
  // Portrait is set first so that paintRect returns the portrait printable area Suited_Orientation
  // expects, whatever orientation the printer was left in.
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageOrientation(
      Suited_Orientation(window_inches, printer.pageLayout().paintRect(QPageLayout::Inch).size()));
  // A document name the caller has already set is kept.
  if (printer.docName().isEmpty()) printer.setDocName(caption);
  if (!Ui().Print_Dialog(printer)) return false;

  QPainter painter;
  if (!painter.begin(&printer)) {
    Ui().Message_Box("The printer could not be started.", "Print", Msg_Buttons::Ok, Msg_Icon::Information);
    return false;
  }
  // Resolution is in dots per inch, so window_inches * dots is the window in device pixels, the
  // same unit as printer.width()/height(). The caption gets one and a half text lines.
  const double dots = printer.resolution();
  const double caption_height = caption.isEmpty() ? 0.0 : painter.fontMetrics().height() * 1.5;
  const Page_Plan plan =
      Plan_Page(window_inches * dots, QSizeF(printer.width(), printer.height()), caption_height);
  if (!caption.isEmpty()) painter.drawText(plan.Caption, Qt::AlignCenter, caption);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(plan.Image, image);
  return painter.end();
}

bool Print_Image(QWidget* window) {
  QPrinter printer(QPrinter::HighResolution);
  return Print_Image(window, printer);
}

Save_Format Format_For_Path(const std::string& path) {
  const std::string lower = Lower(path);
  if (Ends_With(lower, ".bmp")) return Save_Format::Bitmap;
  if (Ends_With(lower, ".jpg") || Ends_With(lower, ".jpeg")) return Save_Format::Jpeg;
  if (Ends_With(lower, ".svg")) return Save_Format::Svg;
  if (Ends_With(lower, ".pdf")) return Save_Format::Pdf;
  return Save_Format::Plot_File;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves any existing file as it was.
bool Save_Screen_Area(const std::string& path, Save_Format format, QWidget* window) {
  if (format == Save_Format::Svg || format == Save_Format::Pdf) {
    QSaveFile file(QString::fromStdString(path));
    const QByteArray drawing = format == Save_Format::Svg ? Window_Svg(window) : Window_Pdf(window);
    if (file.open(QIODevice::WriteOnly) && file.write(drawing) == drawing.size() && file.commit()) return true;
    Ui().Message_Box(file.errorString().toStdString(), "Quorvel", Msg_Buttons::Ok, Msg_Icon::Information);
    return false;
  }
  QImage image = Capture_Window(window);
  // The encoder is named explicitly and does not depend on the path's suffix.
  QImageWriter writer(QString::fromStdString(path), format == Save_Format::Bitmap ? "bmp" : "jpeg");
  if (format == Save_Format::Jpeg) {
    writer.setQuality(100);
    image = image.convertToFormat(QImage::Format_RGB32);  // JPEG has no alpha channel
  }
  if (writer.write(image)) return true;
  // The message title is the application name, or a fixed name when none is set.
  const QString source = QCoreApplication::applicationName();
  Ui().Message_Box(writer.errorString().toStdString(), source.isEmpty() ? "Quorvel" : source.toStdString(),
                   Msg_Buttons::Ok, Msg_Icon::Information);
  return false;
}

// A cancelled dialog returns an empty path. A plot-file choice goes to the callback, and a null
// callback gives false.
bool Save_Image(QWidget* window, const std::function<bool(const std::string& path)>& save_plot_file) {
  Bring_Forward(window);
  const std::string path = File_Dialog_Paths::Ask_Save_Path(Dialog_Title, File_Kind::Plots, Save_Filter);
  if (path.empty()) return false;
  const Save_Format format = Format_For_Path(path);
  if (format == Save_Format::Plot_File) return save_plot_file && save_plot_file(path);
  return Save_Screen_Area(path, format, window);
}

}  // namespace Imaging
