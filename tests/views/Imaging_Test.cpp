/*
 * Checks copying, printing and saving a graph, and the page layout used for printing, against a
 * Sample_Graph set inside a plain widget that stands for the main window. Scripted_Ui_Scope takes
 * the place of message boxes and dialogs: tests queue file-dialog answers, install a scripted user
 * for the print dialog, and then read back the recorded messages and dialog counts. Copy and print
 * first check that the main window is maximised, so those tests call Maximise before acting.
 * Saving needs no maximised window.
 */
#include "Sample_Graph.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "views/Imaging.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// In the print dialog the user picks a PDF file and an orientation, then accepts
// or cancels.
class Pdf_Printing_User : public Scripted_User {
 public:
  // Holds the file and orientation this user will pick, and whether they accept the dialog or
  // cancel it.
  Pdf_Printing_User(QString path, QPageLayout::Orientation chosen, bool accepts)
      : path_(std::move(path)), chosen_(chosen), accepts_(accepts) {}
  // Records the orientation the printer arrived with before overwriting it, so a test can compare
  // what Print_Image offered with what the user chose; returning false stands for cancelling.
  bool Print_Dialog(QPrinter& printer) override {
    offered = printer.pageLayout().orientation();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    printer.setPageOrientation(chosen_);
    return accepts_;
  }
  // Stays Portrait until Print_Dialog runs, so it only means something after a dialog has opened.
  QPageLayout::Orientation offered = QPageLayout::Portrait;

 private:
  QString path_;
  QPageLayout::Orientation chosen_;
  bool accepts_;
};

class Imaging_Test : public ::testing::Test {
 protected:
  // The graph is a Qt child of main_window, which deletes it. Members initialise in declaration
  // order, so main_window exists before the graph is made. Clearing the clipboard keeps an earlier
  // test's image from spoiling the null-image check.
  Imaging_Test() : graph(new Sample_Graph(&main_window)) {
    main_window.resize(1400, 900);
    graph->resize(600, 300);
    QGuiApplication::clipboard()->clear();
  }
  void Maximise() { main_window.setWindowState(Qt::WindowMaximized); }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  // The bitmap size in device pixels: a 600×300 widget at ratio 2 gives 1200×600, which clipboard
  // and saved bitmaps are expected to match.
  QSize Device_Size() const { return graph->size() * graph->devicePixelRatioF(); }

  // Declared first, so it is destroyed last, after the widgets.
  Scripted_Ui_Scope ui;
  QTemporaryDir dir;
  QWidget main_window;
  Sample_Graph* graph;
};

TEST_F(Imaging_Test, CopyAndPrintNeedAMaximisedMainWindow) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Path("never.pdf")));
  // Neither call is made with a maximised window, so each must refuse and record one warning, in
  // call order.
  EXPECT_FALSE(Imaging::Copy_To_Clipboard(graph));
  EXPECT_FALSE(Imaging::Print_Image(graph, printer));
  ASSERT_EQ(ui->messages.size(), 2u);
  for (const auto& [message, title] : {std::pair{ui->messages[0], "Copy"}, std::pair{ui->messages[1], "Print"}}) {
    EXPECT_EQ(message.text, "The main window must be maximised to use this feature.");
    EXPECT_EQ(message.title, title);
    EXPECT_EQ(message.icon, Msg_Icon::Warning);
  }
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("never.pdf"))));
  EXPECT_EQ(ui->print_dialogs, 0);
}

// Once maximised, one copy puts a bitmap on the clipboard together with SVG and PDF versions under
// their MIME types, and shows no message.
TEST_F(Imaging_Test, CopyPutsTheWholeWindowOnTheClipboard) {
  Maximise();
  EXPECT_TRUE(Imaging::Copy_To_Clipboard(graph));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), Device_Size());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(data->data("image/svg+xml").startsWith("<?xml"));
  EXPECT_TRUE(data->data("application/pdf").startsWith("%PDF"));
  EXPECT_TRUE(ui->messages.empty());
}

// The image size, the printable area, the caption height above the image, and the rectangle where
// the image is expected to land.
struct Page_Case {
  const char* name;
  QSizeF image;
  QSizeF area;
  double caption;
  QRectF placed;
};

// The image keeps its aspect ratio: it is shrunk as a whole to fit under its
// caption, never stretched, and centred across.
TEST(Page_Plan_Test, ImagesKeepTheirAspectAndFitUnderTheCaption) {
  // For the tall window, the room under the caption is 1000 − 50 = 950 high, so the scale is
  // 950/1200, the width is about 316.7, and x = (800 − 316.7)/2 ≈ 241.7. The wide graph is limited
  // by width instead: 822/1372 gives a height of about 203.7, under the 560 available. The small
  // window fits at scale 1, so it is not enlarged and sits at x = (800 − 400)/2 = 200.
  const Page_Case cases[] = {
      {"wide graph on a landscape page", {1372, 340}, {822, 580}, 20, {0, 20, 822, 822 * 340 / 1372.0}},
      {"tall window", {400, 1200}, {800, 1000}, 50, {(800 - 400 * 950 / 1200.0) / 2, 50, 400 * 950 / 1200.0, 950}},
      {"small window keeps its size", {400, 300}, {800, 1000}, 50, {200, 50, 400, 300}},
      {"no caption", {1600, 400}, {800, 1000}, 0, {0, 0, 800, 200}},
  };
  for (const auto& c : cases) {
    const auto plan = Imaging::Plan_Page(c.image, c.area, c.caption);
    EXPECT_NEAR(plan.Image.x(), c.placed.x(), 1e-6) << c.name;
    EXPECT_NEAR(plan.Image.y(), c.placed.y(), 1e-6) << c.name;
    EXPECT_NEAR(plan.Image.width(), c.placed.width(), 1e-6) << c.name;
    EXPECT_NEAR(plan.Image.height(), c.placed.height(), 1e-6) << c.name;
    // The aspect ratio gets its own, tighter tolerance, so rounding in position and size cannot
    // hide a stretch.
    EXPECT_NEAR(plan.Image.width() / plan.Image.height(), c.image.width() / c.image.height(), 1e-9) << c.name;
    // The caption is a band from y 0, exactly as high as requested, with the image's x and width.
    EXPECT_EQ(plan.Caption, QRectF(plan.Image.x(), 0, plan.Image.width(), c.caption)) << c.name;
  }
}

// The print dialog opens in the orientation the window suits; the user's choice
// there (orientation, PDF file) is what prints.
TEST_F(Imaging_Test, PrintsThroughTheDialogToAPdf) {
  Maximise();
  graph->setWindowTitle("Power Profile");
  struct Print_Case {
    QSize window;
    QPageLayout::Orientation offered;
    QPageLayout::Orientation chosen;
  };
  // The first two cases check the offered orientation against the window's shape. The third case
  // offers landscape, but the user switches to portrait, and the printer must keep that choice.
  for (const auto& c : {Print_Case{QSize(1200, 300), QPageLayout::Landscape, QPageLayout::Landscape},
                        Print_Case{QSize(400, 1200), QPageLayout::Portrait, QPageLayout::Portrait},
                        Print_Case{QSize(1200, 300), QPageLayout::Landscape, QPageLayout::Portrait}}) {
    graph->resize(c.window);
    const QString path = QString::fromStdString(Path("print.pdf"));
    // Removed before each case, so the header and size checks read only this case's output.
    QFile::remove(path);
    Pdf_Printing_User user(path, c.chosen, true);
    ui->user = &user;
    QPrinter printer;
    ASSERT_TRUE(Imaging::Print_Image(graph, printer));
    EXPECT_EQ(user.offered, c.offered);
    EXPECT_EQ(printer.pageLayout().orientation(), c.chosen);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);
  }
  EXPECT_TRUE(ui->messages.empty());
}

// A cancelled dialog opens once, returns false, writes no file and shows no message.
TEST_F(Imaging_Test, ACancelledPrintDialogPrintsNothing) {
  Maximise();
  const QString path = QString::fromStdString(Path("never.pdf"));
  Pdf_Printing_User user(path, QPageLayout::Portrait, false);
  ui->user = &user;
  QPrinter printer;
  EXPECT_FALSE(Imaging::Print_Image(graph, printer));
  EXPECT_EQ(ui->print_dialogs, 1);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(ui->messages.empty());
}

TEST_F(Imaging_Test, SavedImagesDecodeToTheWindowsSize) {
  // The extension picks the format whatever its case, so "GRAPH.JPEG" must decode as jpeg.
  for (const char* name : {"graph.bmp", "graph.jpg", "GRAPH.JPEG"}) {
    ui->file_dialog_answers.push_back(Path(name));
    ASSERT_TRUE(Imaging::Save_Image(graph, nullptr)) << name;
    const QString path = QString::fromStdString(Path(name));
    const bool bitmap = std::string_view(name).ends_with("bmp");
    EXPECT_EQ(QImageReader::imageFormat(path), bitmap ? "bmp" : "jpeg") << name;
    EXPECT_EQ(QImage(path).size(), Device_Size()) << name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (!bitmap) {
      // FF C0 is the JPEG start-of-frame marker for a baseline image.
      EXPECT_TRUE(file.readAll().contains("\xFF\xC0")) << "baseline frame";
    }
  }
  EXPECT_TRUE(ui->messages.empty());  // no maximised window needed
}

TEST_F(Imaging_Test, SaveHandsPlotFilesToTheViewAndReportsEncoderFailures) {
  std::string plot_path;
  // One answer is used per Save_Image call: the .csv path goes to the callback, the empty answer
  // stands for cancelling, and a path in a folder that does not exist makes the write fail.
  ui->file_dialog_answers = {Path("data.csv"), "", Path("no/folder/x.bmp")};
  // The callback receives the chosen path, and its return value becomes Save_Image's result.
  EXPECT_TRUE(Imaging::Save_Image(graph, [&](const std::string& path) {
    plot_path = path;
    return true;
  }));
  EXPECT_EQ(plot_path, Path("data.csv"));
  EXPECT_FALSE(Imaging::Save_Image(graph, nullptr));  // cancelled
  EXPECT_TRUE(ui->messages.empty());
  // The failed write is reported as a single Information message with some text.
  EXPECT_FALSE(Imaging::Save_Image(graph, nullptr));
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].icon, Msg_Icon::Information);
  EXPECT_FALSE(ui->messages[0].text.empty());
}

// What a drawing holds, read back as a report program would.
struct Svg_Content {
  int paths = 0;  // lines and curves: the trace, the grid, the markers
  QStringList texts;
};

// Counts path, polyline and line elements, and collects each text element's text, with child
// elements included and whitespace collapsed. A parse error fails the test, but whatever was read
// is still returned.
Svg_Content Read_Svg(const QByteArray& svg) {
  Svg_Content content;
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView name = reader.name();
    if (name == u"path" || name == u"polyline" || name == u"line") ++content.paths;
    if (name == u"text") content.texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return content;
}

// Saved as SVG and PDF, the graph stays lines and text: its titles are text, not
// pixels, and the PDF page has the window's own size.
TEST_F(Imaging_Test, SavedDrawingsKeepLinesAndTextAtTheWindowsSize) {
  // Both extensions are checked; the PDF one is in upper case.
  ui->file_dialog_answers = {Path("graph.svg"), Path("graph.PDF")};
  ASSERT_TRUE(Imaging::Save_Image(graph, nullptr));
  ASSERT_TRUE(Imaging::Save_Image(graph, nullptr));
  EXPECT_TRUE(ui->messages.empty());

  QFile svg_file(QString::fromStdString(Path("graph.svg")));
  ASSERT_TRUE(svg_file.open(QIODevice::ReadOnly));
  const QByteArray svg = svg_file.readAll();
  const Svg_Content content = Read_Svg(svg);
  EXPECT_GE(content.paths, 10) << "trace, grid lines and markers";
  EXPECT_TRUE(content.texts.contains("Time (ms)")) << content.texts.join('|').toStdString();
  EXPECT_TRUE(content.texts.contains("Power level (dBm)")) << content.texts.join('|').toStdString();
  EXPECT_FALSE(svg.contains("<image")) << "nothing drawn as a picture";
  // The drawing's coordinates are the widget's logical size, not device pixels.
  EXPECT_TRUE(svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(graph->width()).arg(graph->height()).toUtf8()));

  QFile pdf_file(QString::fromStdString(Path("graph.PDF")));
  ASSERT_TRUE(pdf_file.open(QIODevice::ReadOnly));
  const QByteArray pdf = pdf_file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_EQ(pdf.count("/Type /Page\n"), 1) << "one page";
  // The page is the window at 96 dpi, in points.
  const QRegularExpression media_box("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]");
  const auto match = media_box.match(QString::fromLatin1(pdf));
  ASSERT_TRUE(match.hasMatch());
  const double dpi = graph->logicalDpiX();
  // One point is 1/72 inch, so 600 px at 96 dpi gives 450 pt; one point of slack covers rounding.
  EXPECT_NEAR(match.captured(1).toDouble(), graph->width() * 72.0 / dpi, 1.0);
  EXPECT_NEAR(match.captured(2).toDouble(), graph->height() * 72.0 / dpi, 1.0);
  EXPECT_GT(pdf.size(), 2000) << "the page has content";
}

}  // namespace
