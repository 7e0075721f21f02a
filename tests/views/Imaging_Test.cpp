#include "Sample_Graph.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "views/Imaging.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// In the print dialog the user picks a PDF file and an orientation, then accepts
// or cancels.
class Pdf_Printing_User : public Scripted_User {
 public:
  Pdf_Printing_User(QString path, QPageLayout::Orientation chosen, bool accepts)
      : path_(std::move(path)), chosen_(chosen), accepts_(accepts) {}
  bool Print_Dialog(QPrinter& printer) override {
    offered = printer.pageLayout().orientation();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    printer.setPageOrientation(chosen_);
    return accepts_;
  }
  QPageLayout::Orientation offered = QPageLayout::Portrait;

 private:
  QString path_;
  QPageLayout::Orientation chosen_;
  bool accepts_;
};

class Imaging_Test : public ::testing::Test {
 protected:
  Imaging_Test() : graph(new Sample_Graph(&main_window)) {
    main_window.resize(1400, 900);
    graph->resize(600, 300);
    QGuiApplication::clipboard()->clear();
  }
  void Maximise() { main_window.setWindowState(Qt::WindowMaximized); }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  QSize Device_Size() const { return graph->size() * graph->devicePixelRatioF(); }

  Scripted_Ui_Scope ui;
  QTemporaryDir dir;
  QWidget main_window;
  Sample_Graph* graph;
};

TEST_F(Imaging_Test, CopyAndPrintNeedAMaximisedMainWindow) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Path("never.pdf")));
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

TEST_F(Imaging_Test, CopyPutsTheWholeWindowOnTheClipboard) {
  Maximise();
  EXPECT_TRUE(Imaging::Copy_To_Clipboard(graph));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), Device_Size());
  EXPECT_TRUE(ui->messages.empty());
}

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
    EXPECT_NEAR(plan.Image.width() / plan.Image.height(), c.image.width() / c.image.height(), 1e-9) << c.name;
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
  for (const auto& c : {Print_Case{QSize(1200, 300), QPageLayout::Landscape, QPageLayout::Landscape},
                        Print_Case{QSize(400, 1200), QPageLayout::Portrait, QPageLayout::Portrait},
                        Print_Case{QSize(1200, 300), QPageLayout::Landscape, QPageLayout::Portrait}}) {
    graph->resize(c.window);
    const QString path = QString::fromStdString(Path("print.pdf"));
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
      EXPECT_TRUE(file.readAll().contains("\xFF\xC0")) << "baseline frame";
    }
  }
  EXPECT_TRUE(ui->messages.empty());  // no maximised window needed
}

TEST_F(Imaging_Test, SaveHandsPlotFilesToTheViewAndReportsEncoderFailures) {
  std::string plot_path;
  ui->file_dialog_answers = {Path("data.csv"), "", Path("no/folder/x.bmp")};
  EXPECT_TRUE(Imaging::Save_Image(graph, [&](const std::string& path) {
    plot_path = path;
    return true;
  }));
  EXPECT_EQ(plot_path, Path("data.csv"));
  EXPECT_FALSE(Imaging::Save_Image(graph, nullptr));  // cancelled
  EXPECT_TRUE(ui->messages.empty());
  EXPECT_FALSE(Imaging::Save_Image(graph, nullptr));
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].icon, Msg_Icon::Information);
  EXPECT_FALSE(ui->messages[0].text.empty());
}

}  // namespace
