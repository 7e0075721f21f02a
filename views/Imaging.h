#pragma once
// A result window's image to the clipboard, the printer or a BMP/JPEG file, or as
// SVG or PDF drawings at the window's own size, whose lines and texts stay lines
// and texts for a report. The window is rendered off-screen (QWidget::grab,
// QWidget::render), so the capture is exactly the window as drawn, at the screen's
// pixel ratio, whatever overlaps it on screen.
// Copy and print still insist on a maximised main window, as users know them to.

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <string>

class QPrinter;
class QWidget;

namespace Imaging {

// The main window is the top-level window of `window`.
bool Main_Window_Maximised(const QWidget* window);

// The whole window as shown, rendered off-screen.
QImage Capture_Window(QWidget* window);

// The window drawn as SVG, or as a one-page PDF of the window's size.
QByteArray Window_Svg(QWidget* window);
QByteArray Window_Pdf(QWidget* window);

// The image, with its SVG and PDF drawings beside it, to the clipboard; false
// when the main window is not maximised (after
// "The main window must be maximised to use this feature." titled "Copy").
bool Copy_To_Clipboard(QWidget* window);

// The orientation the print dialog offers first for a window of `window_size` on a
// page whose printable area in portrait is `printable_portrait` (same unit): a
// window wider than that area turns the page.
QPageLayout::Orientation Suited_Orientation(QSizeF window_size, QSizeF printable_portrait);

// Where the caption line and the image go in a printable `area` (origin top left):
// the caption across the top (none when `caption_height` is 0), the image below it,
// centred across, at `image_size` or shrunk to fit the rest of the area, never
// out of its aspect ratio.
struct Page_Plan {
  QRectF Caption;
  QRectF Image;
};
Page_Plan Plan_Page(QSizeF image_size, QSizeF area, double caption_height);

// The window's image with its title as caption, after the same maximised check
// (title "Print") and the print dialog on `printer`; false when refused,
// cancelled or failed.
bool Print_Image(QWidget* window, QPrinter& printer);
bool Print_Image(QWidget* window);

// Image file formats of the save dialog's filter, by index.
enum class Save_Format { Bitmap = 1, Jpeg = 2, Plot_File = 3, Svg = 4, Pdf = 5 };
// The format the chosen file name asks for: ".bmp", ".jpg"/".jpeg", ".svg", ".pdf";
// anything else is the view's plot file.
Save_Format Format_For_Path(const std::string& path);

// Writes the capture as BMP or JPEG (maximum quality), or the drawing as SVG or
// PDF. An encoder or file failure is shown
// with its own description (information icon); returns false then.
bool Save_Screen_Area(const std::string& path, Save_Format format, QWidget* window);

// The save dialog ("Select file"), then a BMP, a JPEG, an SVG, a PDF or, through
// `save_plot_file`, the view's plot file at the chosen path. Works in any window state. False when
// cancelled or failed.
bool Save_Image(QWidget* window, const std::function<bool(const std::string& path)>& save_plot_file);

// The dialog filters, in Qt's form.
inline constexpr const char* Save_Filter =
    "bitmap file (*.bmp);;JPEG file (*.jpg);;CSV file (*.csv);;SVG drawing (*.svg);;PDF document (*.pdf)";
inline constexpr const char* Load_Filter = "CSV file (*.csv)";
inline constexpr const char* Dialog_Title = "Select file";

}  // namespace Imaging
