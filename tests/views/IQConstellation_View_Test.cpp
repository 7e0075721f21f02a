// The constellation window: scroll bar and captions, the two displays and the menu,
// the numeric panel, plot files, and its layout at common sizes.

#include "config/Globals.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "views/Graph_Menus.h"
#include "views/IQConstellation.h"
#include "views/IQ_Graph.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QContextMenuEvent>
#include <QTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace {

// The global configuration and App state are reset before the view is built. The view is built
// over the fixture's own table, so Fill and each load change the very table the view draws from.
// The destructor destroys the view before resetting the configuration.
class IQ_View : public ::testing::Test {
 protected:
  IQ_View() {
    Test_Config = Test_Configuration{};
    App = App_State{};
    view = std::make_unique<IQConstellation>(table);
    view->resize(900, 360);
    view->show();
    QApplication::processEvents();
  }
  ~IQ_View() override {
    view.reset();
    Test_Config = Test_Configuration{};
  }

  // 802.11b at 11 Mbit/s, or 802.11g at 54 Mbit/s.
  static void Use(bool dsss) {
    Test_Config.WLAN_Std_Code = dsss ? "B" : "G";
    Test_Config.Std_Index = dsss ? 0 : 1;
    Test_Config.Data_Rate = dsss ? "11" : "54";
    // This recomputes the modulation parameters from the code, index and rate set just above;
    // every later redraw depends on it.
    Globals::Update_Modulation_Params();
  }
  void Fill(std::int32_t count, float i = 0.7f, float q = 0.7f) {
    table.IQ_Point_Count = count;
    table.IQ_Points.assign(static_cast<std::size_t>(count) + 1, IQ_Point{i, q});
  }
  std::string Symbol_Caption() const { return view->Symbol_Label()->text().toStdString(); }
  std::string Text(const char* name) const { return view->findChild<QLineEdit*>(name)->text().toStdString(); }
  void Choose(const char* entry) { Menu_Action(view->Menu(), entry)->trigger(); }

  Scripted_Ui_Scope ui;
  IQ_Constellation_Table table;
  std::unique_ptr<IQConstellation> view;
};

// 100 DSSS chips make two blocks. The bar position survives a new table: position 2 of 200 chips
// becomes 65 to 128. The All button shows every chip whatever the bar position. With 64 chips the
// bar maximum drops to 1, and the view stays on All.
TEST_F(IQ_View, TheScrollBarPicksOneBlockNoneOrAll) {
  Use(true);
  Fill(100);
  view->redraw_graph();
  QScrollBar* bar = view->Symbol_Bar();
  EXPECT_EQ(bar->maximum(), 2);
  EXPECT_EQ(Symbol_Caption(), "Symbol: All (100)");
  EXPECT_EQ(view->Graph1()->Points().size(), 100u);

  bar->setValue(2);
  EXPECT_EQ(Symbol_Caption(), "Symbols: 65 to 100");
  EXPECT_EQ(view->Graph1()->Points().size(), 36u);
  // A new table keeps the chosen block.
  Fill(200);
  view->redraw_graph();
  EXPECT_EQ(Symbol_Caption(), "Symbols: 65 to 128");
  EXPECT_EQ(view->Graph1()->Points().size(), 64u);

  bar->setValue(0);
  EXPECT_EQ(Symbol_Caption(), "Symbol: None");
  EXPECT_TRUE(view->Graph1()->Points().empty());

  bar->setValue(4);
  view->findChild<QPushButton*>("cmdRefresh")->click();
  EXPECT_EQ(Symbol_Caption(), "Symbol: All (200)");
  // Showing all stays so when the next table is too short for the bar's position.
  Fill(64);
  view->redraw_graph();
  EXPECT_EQ(bar->maximum(), 1);
  EXPECT_EQ(Symbol_Caption(), "Symbol: All (64)");
}

// 54 Mbit/s OFDM with no points still draws 66 rings, and both labels show 64 QAM.
TEST_F(IQ_View, AnEmptyTableShowsOnlyGridRingsAndLabels) {
  Use(false);
  Fill(0);
  view->redraw_graph();
  EXPECT_EQ(view->Symbol_Bar()->maximum(), 1);
  EXPECT_EQ(Symbol_Caption(), "Symbol: All (0)");
  EXPECT_TRUE(view->Graph1()->Points().empty());
  EXPECT_EQ(view->Graph1()->Grid().Rings.size(), 66u);
  EXPECT_EQ(view->findChild<QLabel*>("lblModType")->text().toStdString(), "64 QAM");
  EXPECT_EQ(view->findChild<QLabel*>("lblModType2")->text().toStdString(), "64 QAM");
  // The name stands under the bottom row of rings, not over it.
  const QRect label = view->Graph1()->Mod_Type_Label()->geometry();
  EXPECT_GT(label.top(), view->Graph1()->Plot_Area().bottom());
  const QImage image = view->Graph1()->grab().toImage();
  // Counts strongly red pixels (red above 200, green below 80) inside the label's rectangle; there
  // must be none there.
  int ring_pixels = 0;
  for (int y = label.top(); y <= label.bottom(); ++y)
    for (int x = label.left(); x <= label.right(); ++x)
      ring_pixels += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80;
  EXPECT_EQ(ring_pixels, 0);
}

TEST_F(IQ_View, TheMenuSwitchesDisplaysRingsAndDotSize) {
  // At start-up: the constellation with rings, single-pixel points, and the
  // record's start-up modulation class (2) on 802.11b.
  EXPECT_EQ(view->IQ_Display_Mode, 0);
  EXPECT_TRUE(view->Rings_Shown());
  EXPECT_FALSE(view->Large_Points());
  EXPECT_TRUE(Menu_Action(view->Menu(), "IQ Constellation")->isChecked());
  EXPECT_EQ(view->findChild<QLabel*>("lblModType")->text().toStdString(), "QPSK");
  EXPECT_EQ(Symbol_Caption(), "Symbol: All (0)");

  Use(false);
  const float u = IQ_Math::IQ_Unit(4);
  Fill(64, 1.6f * u, u);  // half way between two ideal levels: outside its ring
  view->redraw_graph();
  auto reds = [](const IQ_Graph* graph) {
    return std::count_if(graph->Points().begin(), graph->Points().end(),
                         [](const IQ_Math::Dot& dot) { return dot.Colour == IQ_Math::Dot_Colour::Red; });
  };
  EXPECT_EQ(reds(view->Graph1()), 48);

  // The error display swaps which graph is visible, changes the window title and moves the check
  // mark between the two display entries.
  Choose("Error Constellation");
  EXPECT_EQ(view->IQ_Display_Mode, 1);
  EXPECT_TRUE(view->graph2()->isVisible());
  EXPECT_FALSE(view->Graph1()->isVisible());
  EXPECT_TRUE(Menu_Action(view->Menu(), "Error Constellation")->isChecked());
  EXPECT_FALSE(Menu_Action(view->Menu(), "IQ Constellation")->isChecked());
  EXPECT_EQ(view->windowTitle().toStdString(), "IQ Constellation (error)");
  EXPECT_EQ(view->graph2()->Points().size(), 48u);  // the pilots have no error position
  EXPECT_NEAR(view->graph2()->Points()[0].At.X, 0.4 * u, 1e-6);

  // The entry toggles. Hiding the rings sets the radius to 0, which also stops points from
  // failing.
  Choose("Show Tolerance Rings");
  EXPECT_EQ(view->Ring_Radius, 0.0f);
  EXPECT_EQ(reds(view->graph2()), 0);
  Choose("Show Tolerance Rings");
  EXPECT_GT(view->Ring_Radius, 0.0f);

  Choose("IQ Constellation");
  EXPECT_EQ(view->IQ_Display_Mode, 0);
  EXPECT_TRUE(view->Graph1()->isVisible());
  EXPECT_EQ(view->windowTitle().toStdString(), "IQ Constellation");

  // Dots drawn larger cover more of the graph than single pixels.
  auto painted = [&] {
    const QImage image = view->Graph1()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80;
    return count;
  };
  const int small = painted();
  Choose("Larger Sample Points");
  EXPECT_TRUE(view->Large_Points());
  EXPECT_GT(painted(), small);
}

TEST_F(IQ_View, ThePanelSuitsTheSignal) {
  // Ends on DSSS again, so the DSSS texts must come back after an OFDM pass, not only appear at
  // the start.
  for (bool dsss : {true, false, true}) {
    SCOPED_TRACE(dsss ? "DSSS" : "OFDM");
    Use(dsss);
    view->Draw_Grid_Lines();
    EXPECT_EQ(view->findChild<QLabel*>("FrameIQstuff_Title")->text().toStdString(), dsss ? "IQ" : "Carrier Leakage");
    EXPECT_EQ(view->findChild<QLabel*>("FrameClock_Title")->text().toStdString(),
              dsss ? "Chip Clock Error" : "Symbol Clock Error");
    EXPECT_EQ(view->findChild<QLabel*>("lblIQOffset")->text().toStdString(), dsss ? "Offset (dB)" : "dB");
    EXPECT_EQ(view->findChild<QLineEdit*>("txtPhaseError")->isVisible(), dsss);
    EXPECT_EQ(view->findChild<QLineEdit*>("txtMag_Error")->isVisible(), dsss);
    EXPECT_EQ(view->findChild<QLineEdit*>("txtIQOffset")->toolTip().isEmpty(), dsss);
  }
}

// ---- Plot files --------------------------------------------------------------------

class IQ_Files : public IQ_View {
 protected:
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  // Overwrites any earlier file of the same name and returns its path, so one name can be reused
  // within a test.
  std::string Write(const char* name, const QByteArray& text) const {
    QFile file(QString::fromStdString(Path(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return Path(name);
  }
  QTemporaryDir dir;
};

TEST_F(IQ_Files, APlotFileLoadsBackTheSamePoints) {
  Fill(3);
  table.IQ_Points[1] = {0.123456789f, -1.5f};
  table.IQ_Points[3] = {-0.000012f, 7.0f};
  ASSERT_TRUE(view->Save_Plot_File(Path("iq.csv")));
  QFile file(QString::fromStdString(Path("iq.csv")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();
  // Values are written with up to eight significant digits (0.123456789 becomes 0.12345679), each
  // followed by a comma, and lines end in CR LF.
  EXPECT_EQ(text.rfind("IQ_CONSTELLATION_DATA,\r\n3,\r\n0.12345679,-1.5,\r\n0.7,0.7,\r\n", 0), 0u);

  IQ_Constellation_Table loaded;
  // Loading into a second view over a fresh table shows that the file alone holds the points; they
  // must come back bit for bit.
  IQConstellation other(loaded);
  ASSERT_EQ(other.Load_CSV(Path("iq.csv")), 0);
  ASSERT_EQ(loaded.IQ_Point_Count, 3);
  for (std::size_t p = 1; p <= 3; ++p) {
    EXPECT_EQ(loaded.IQ_Points[p].I, table.IQ_Points[p].I);
    EXPECT_EQ(loaded.IQ_Points[p].Q, table.IQ_Points[p].Q);
  }
  EXPECT_TRUE(ui->messages.empty());
}

TEST_F(IQ_Files, FilesOfOtherWindowsAreRefusedAndLeaveTheTable) {
  Fill(5);
  // Each of these first lines lacks IQ_CONSTELLATION_DATA, including the empty one and the shorter
  // IQ_CONSTELLATION. Each one returns -1 and gives exactly one warning, and the table stays at
  // its 5 points.
  for (const char* first : {"POWER_PROFILE_DATA,", "EVMTIME,", "", "IQ_CONSTELLATION,"}) {
    ui->messages.clear();
    EXPECT_EQ(view->Load_CSV(Write("other.csv", QByteArray(first) + "\r\n2,\r\n1,1,\r\n1,1,\r\n")), -1);
    ASSERT_EQ(ui->messages.size(), 1u) << first;
    EXPECT_EQ(ui->messages[0].text, "This is not an IQ Constellation data file");
    EXPECT_EQ(ui->messages[0].title, "Load CSV File");
    EXPECT_EQ(ui->messages[0].icon, Msg_Icon::Warning);
    EXPECT_EQ(table.IQ_Point_Count, 5);
  }
  // The keyword anywhere on the first line is enough; the count rounds halves to even.
  EXPECT_EQ(view->Load_CSV(Write("own.csv", "saved IQ_CONSTELLATION_DATA (copy),\r\n2.5,\r\n1.5,2,\r\n-1,-2,x\r\n")), 0);
  EXPECT_EQ(table.IQ_Point_Count, 2);
  EXPECT_EQ(table.IQ_Points[2].Q, -2.0f);
}

TEST_F(IQ_Files, AFileThatEndsEarlyKeepsWhatItHeldWithoutAMessage) {
  const struct {
    const char* body;
    std::int32_t count;  // in the table afterwards (5 when the count itself was refused)
    float first_i;
  } cases[] = {
      {"3,\r\n0.5,0.25,\r\n", 3, 0.5f},              // one point of three
      {"3,\r\n0.5,0.25,\r\n0.1\r\n", 3, 0.5f},       // a line with one item
      {"many,\r\n", 5, 0.7f},                        // no count
      {"64001,\r\n0.5,0.25,\r\n", 5, 0.7f},          // more than the window holds
      {"-2,\r\n", 5, 0.7f},
  };
  // Every truncated file returns -1 without a message. When the count line is taken, the table
  // holds that count even though fewer points were read. When the count is refused (not a number,
  // too large or negative), the table keeps the 5 points from Fill.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Fill(5);
    ui->messages.clear();
    EXPECT_EQ(view->Load_CSV(Write("short.csv", QByteArray("IQ_CONSTELLATION_DATA,\r\n") + c.body)), -1);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(table.IQ_Point_Count, c.count);
    EXPECT_EQ(table.IQ_Points[1].I, c.first_i);
  }
}

TEST_F(IQ_Files, TheMenuSavesAndLoadsPlotsAndRedrawsOnlyAfterAGoodLoad) {
  Use(true);
  Fill(10);
  view->redraw_graph();
  // The scripted file dialog returns the queued path in place of asking the user.
  ui->file_dialog_answers.push_back(Path("menu.csv"));
  Choose("Save Plot");
  Fill(3, -0.7f, 0.7f);
  view->redraw_graph();

  ui->file_dialog_answers.push_back(Path("menu.csv"));
  Choose("Load Plot");
  EXPECT_EQ(table.IQ_Point_Count, 10);
  EXPECT_EQ(Symbol_Caption(), "Symbol: All (10)");
  EXPECT_EQ(view->Graph1()->Points().size(), 10u);

  // A short file changes the table but not the graph, which keeps its 10 points until the next
  // redraw.
  ui->file_dialog_answers.push_back(Write("short.csv", "IQ_CONSTELLATION_DATA,\r\n4,\r\n0.1,0.1,\r\n"));
  Choose("Load Plot");
  EXPECT_EQ(table.IQ_Point_Count, 4);  // the table holds what was read ...
  EXPECT_EQ(view->Graph1()->Points().size(), 10u);  // ... but the graph waits for its next redraw
  EXPECT_TRUE(ui->messages.empty());
}

TEST_F(IQ_View, ARightClickOnTheGraphOrThePanelOpensTheMenu) {
  int shown = 0;
  // A zero-delay timer closes the menu once it shows, so the test can go on, and counts each
  // showing.
  QObject::connect(view->Menu(), &QMenu::aboutToShow, [&] {
    ++shown;
    QTimer::singleShot(0, view->Menu(), [this] { view->Menu()->close(); });
  });
  emit view->Graph1()->Context_Menu_Requested(QPoint(10, 10));
  QLineEdit* box = view->findChild<QLineEdit*>("txtEvmAvg_0");
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(box, &event);
  EXPECT_EQ(shown, 2);
}

// One right click, one menu: after the entry chosen the same click must not pop it
// again (the platform follows the press with a context-menu event of its own).
TEST_F(IQ_View, ARightClickOnTheGraphOpensTheMenuOnce) {
  // The menu's Copy entry is triggered before the menu closes. After that, the platform-style
  // context-menu event sent next must not open the menu a second time.
  int shown = 0;
  QObject::connect(view->Menu(), &QMenu::aboutToShow, [&] {
    ++shown;
    QTimer::singleShot(0, view->Menu(), [this] {
      if (QAction* copy = Menu_Action(view->Menu(), "Copy")) copy->trigger();
      view->Menu()->close();
    });
  });
  const QPoint inside = view->Graph1()->Plot_Area().center();
  QTest::mousePress(view->Graph1(), Qt::RightButton, {}, inside);
  QTest::mouseRelease(view->Graph1(), Qt::RightButton, {}, inside);
  QContextMenuEvent event(QContextMenuEvent::Mouse, inside, view->Graph1()->mapToGlobal(inside));
  QApplication::sendEvent(view->Graph1(), &event);
  QApplication::processEvents();
  EXPECT_EQ(shown, 1);
}

TEST_F(IQ_View, TheMdiWindowCarriesTheViewAndItsCaption) {
  QMdiArea area;
  QMdiSubWindow* window = area.addSubWindow(new QWidget);
  // With delete-on-close turned off, closing the sub-window only hides it, so the same view can be
  // shown again.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  area.resize(1200, 600);
  area.show();
  IQConstellation* installed = Install_IQConstellation(window, table);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->windowTitle().toStdString(), "IQ Constellation");
  Menu_Action(installed->Menu(), "Error Constellation")->trigger();
  EXPECT_EQ(window->windowTitle().toStdString(), "IQ Constellation (error)");
  // Closing only hides the window; it comes back with its view.
  window->close();
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(installed->isVisible());
  EXPECT_TRUE(installed->graph2()->isVisible());
}

// ---- Layout ------------------------------------------------------------------------

TEST_F(IQ_View, PartsStayApartAndInsideTheWindowAtCommonSizes) {
  Use(false);
  Fill(64 * 20, 0.2f, -0.2f);
  const QSize sizes[] = {{1580, 340}, {1580, 500}, {800, 340}, {640, 300}, {1580, 900}};
  for (bool dsss : {false, true}) {
    Use(dsss);
    for (const QSize& size : sizes) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << (dsss ? " DSSS" : " OFDM"));
      view->resize(size);
      QApplication::processEvents();
      const QRect graph = view->Graph1()->geometry();
      const QRect panel = view->Numeric_Panel()->geometry();
      EXPECT_EQ(graph.width(), graph.height());
      EXPECT_TRUE(view->rect().contains(graph));
      EXPECT_TRUE(view->rect().contains(panel));
      EXPECT_FALSE(graph.intersects(panel));
      EXPECT_GE(panel.height(), view->Numeric_Panel()->sizeHint().height()) << "panel cut";
      const QRect bar = view->Symbol_Bar()->geometry();
      const QRect all = view->findChild<QPushButton*>("cmdRefresh")->geometry();
      EXPECT_FALSE(bar.intersects(all));
      EXPECT_LE(all.right(), graph.right() + 1);
      EXPECT_LT(bar.bottom(), graph.top());
      EXPECT_LT(all.bottom(), graph.top());
      const char* frames[] = {"Frame8_Caption", "FrameEVM", "FrameIQstuff", "FrameFreq", "FrameClock"};
      // The same name always comes from the same array element, so comparing the pointers skips
      // each frame's comparison with itself.
      for (const char* a : frames)
        for (const char* b : frames)
          if (a != b) {
            EXPECT_FALSE(view->findChild<QWidget*>(a)->geometry().intersects(view->findChild<QWidget*>(b)->geometry()))
                << a << " " << b;
          }
      // Hidden boxes are skipped. Each visible box is mapped into the view's coordinates so that
      // it can be tested against the window's rectangle.
      for (QLineEdit* box : view->Numeric_Panel()->findChildren<QLineEdit*>()) {
        if (!box->isVisible()) continue;
        const QRect at(box->mapTo(view.get(), QPoint(0, 0)), box->size());
        EXPECT_TRUE(view->rect().contains(at)) << box->objectName().toStdString();
      }
    }
  }
}

}  // namespace
