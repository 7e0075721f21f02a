// The EVM and flatness views behind the transmitter cycle's hand-overs. The
// cycle's table and records live above the views; stand-ins of the same shape
// take their place here.

#include "Ofdm_Fixture.h"

#include "views/Ofdm_Hookup.h"

#include <QLabel>

#include <array>
#include <functional>

namespace {

enum class Cycle_View { Power_Profile, EVM_Chan, EVM_Time, IQ };

// Its defaults count the hand-overs, as the cycle's defaults record them.
struct Cycle_Hooks {
  int calls = 0;
  std::function<void(int)> Redraw_Graph = [this](int) { ++calls; };
  std::function<void()> Readouts_Changed = [this] { ++calls; };
  std::function<void(Cycle_View, int, const std::string&)> Set_Warning = [this](Cycle_View, int, const std::string&) {
    ++calls;
  };
};

struct Cycle_State {
  bool EVM_Valid = true;
  std::array<std::int32_t, 130> Flatness_Fail_Count{};
};

struct Cycle_Readouts {
  std::string Flatness_Verdict;
  std::string Flatness_Verdict_Colour;
  bool Flatness_Verdict_Visible = false;
};

class Ofdm_Hookup : public Ofdm_Fixture {
 protected:
  Ofdm_Hookup() {
    Fill_Chan(64);
    Fill_Time(12);
    Fill_Flatness(64);
    chan = Open<frmEVMMeasChan>();
    time = Open<EVMMeasurements>();
    flatness = Open<frmFlatness>();
    Install_EVM_Chan_Hooks(*chan, hooks, cycle, Cycle_View::EVM_Chan);
    Install_EVM_Time_Hooks(*time, hooks, Cycle_View::EVM_Time);
    Install_Flatness_Hooks(*flatness, hooks, readouts, cycle);
  }
  Cycle_Hooks hooks;
  Cycle_State cycle;
  Cycle_Readouts readouts;
  std::unique_ptr<frmEVMMeasChan> chan;
  std::unique_ptr<EVMMeasurements> time;
  std::unique_ptr<frmFlatness> flatness;
};

TEST_F(Ofdm_Hookup, EachRedrawReachesItsOwnWindowAndAnInvalidEvmEmptiesTheSubCarrierGraph) {
  hooks.Redraw_Graph(3);
  EXPECT_EQ(chan->Graph()->Plot().Marks.size(), 52u);
  Ofdm_Traces.EVM_Symbol_Count = 0;  // as the decoder leaves an invalid EV group
  cycle.EVM_Valid = false;
  hooks.Redraw_Graph(3);
  hooks.Redraw_Graph(4);
  EXPECT_TRUE(chan->Graph()->Plot().Marks.empty());
  EXPECT_TRUE(time->Graph()->Plot().Marks.empty());
  EXPECT_EQ(time->Symbol_Count_Label()->text().toStdString(), "0 Symbols");
  cycle.EVM_Valid = true;
  Fill_Time(12);
  hooks.Redraw_Graph(3);
  hooks.Redraw_Graph(5);  // the constellation's: none of these windows changes
  EXPECT_EQ(chan->Graph()->Plot().Marks.size(), 52u);
  EXPECT_TRUE(time->Graph()->Plot().Marks.empty());
  EXPECT_EQ(hooks.calls, 5);  // what was installed before heard of every one
}

TEST_F(Ofdm_Hookup, WarningsGoToTheWindowTheyName) {
  hooks.Set_Warning(Cycle_View::EVM_Chan, 0, "Burst not found");
  EXPECT_TRUE(chan->Warning_Label()->isVisible());
  EXPECT_EQ(chan->Warning_Label()->text().toStdString(), "Burst not found");
  EXPECT_FALSE(time->Warning_Label()->isVisible());
  hooks.Set_Warning(Cycle_View::EVM_Time, 0, "Signal over range.");
  EXPECT_EQ(time->Warning_Label()->text().toStdString(), "Signal over range.");
  hooks.Set_Warning(Cycle_View::EVM_Chan, 0, "");
  EXPECT_FALSE(chan->Warning_Label()->isVisible());
  EXPECT_TRUE(time->Warning_Label()->isVisible());
}

TEST_F(Ofdm_Hookup, TheVerdictAndFailuresComeFromTheCycleAndResetLimitsClearsItThere) {
  readouts = {"FAIL", "#FF0000", true};
  cycle.Flatness_Fail_Count[static_cast<std::size_t>(-20 + 33)] = 2;
  hooks.Readouts_Changed();
  EXPECT_TRUE(flatness->Verdict_Label()->isVisible());
  EXPECT_EQ(flatness->Verdict_Label()->text().toStdString(), "FAIL");
  EXPECT_EQ(flatness->Fail_Counts()[static_cast<std::size_t>(-20 + 33)], 2);
  readouts = {"n/a", "", false};  // flatness does not apply to this signal
  hooks.Readouts_Changed();
  EXPECT_FALSE(flatness->Verdict_Label()->isVisible());
  readouts = {"PASS", "#008000", true};
  flatness->ResetFlatnessLimits();
  EXPECT_EQ(readouts.Flatness_Verdict, "");
  EXPECT_FALSE(readouts.Flatness_Verdict_Visible);
}

TEST_F(Ofdm_Hookup, WindowsThatGoLeaveTheEntriesAsTheyFoundThem) {
  // In the order they came, as a main window's windows go: each is under the next.
  time.reset();
  hooks.Redraw_Graph(4);
  hooks.Set_Warning(Cycle_View::EVM_Chan, 0, "No Error");
  EXPECT_EQ(chan->Warning_Label()->text().toStdString(), "No Error");
  chan.reset();
  flatness.reset();
  using Layer_Of_Int = Hook_Layer<int>;
  using Warning_Layer = Hook_Layer<Cycle_View, int, const std::string&>;
  EXPECT_EQ(hooks.Redraw_Graph.target<Layer_Of_Int>(), nullptr);
  EXPECT_EQ(hooks.Set_Warning.target<Warning_Layer>(), nullptr);
  EXPECT_EQ(hooks.Readouts_Changed.target<Hook_Layer<>>(), nullptr);
  hooks.calls = 0;
  hooks.Redraw_Graph(3);
  hooks.Redraw_Graph(7);
  hooks.Readouts_Changed();
  hooks.Set_Warning(Cycle_View::EVM_Chan, 0, "No Error");
  EXPECT_EQ(hooks.calls, 4);
}

}  // namespace
