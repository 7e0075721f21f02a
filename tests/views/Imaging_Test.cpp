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
}

TEST_F(Imaging_Test, CopyPutsTheWholeWindowOnTheClipboard) {
  Maximise();
  EXPECT_TRUE(Imaging::Copy_To_Clipboard(graph));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), Device_Size());
  EXPECT_TRUE(ui->messages.empty());
}

struct Plan_Case {
  QSizeF window;
  bool landscape;
  QSizeF printed;
};

TEST(Print_Plan_Test, WideWindowsTurnThePageAndAreCutNarrowOnesKeepTheirSize) {
  const QSizeF page(8, 10);  // printable area in portrait
  const Plan_Case cases[] = {
      {{12, 4}, true, {10, 4}},   // wider than the portrait width: landscape, cut to 10 wide
      {{9, 12}, true, {9, 8}},    // landscape is 8 tall: cut
      {{6, 14}, false, {6, 14}},  // narrow: portrait at its own size, even taller than the page
      {{8, 3}, false, {8, 3}},
  };
  for (const auto& c : cases) {
    const auto plan = Imaging::Plan_Print(c.window, page);
    EXPECT_EQ(plan.Landscape, c.landscape) << c.window.width();
    EXPECT_EQ(plan.Size, c.printed) << c.window.width();
  }
}

TEST_F(Imaging_Test, PrintsToAPdfInTheOrientationTheWindowNeeds) {
  Maximise();
  for (const auto& [size, orientation] : {std::pair{QSize(1200, 300), QPageLayout::Landscape},
                                          std::pair{QSize(400, 1200), QPageLayout::Portrait}}) {
    graph->resize(size);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QString::fromStdString(Path("print.pdf"));
    printer.setOutputFileName(path);
    ASSERT_TRUE(Imaging::Print_Image(graph, printer));
    EXPECT_EQ(printer.pageLayout().orientation(), orientation);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);
  }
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
