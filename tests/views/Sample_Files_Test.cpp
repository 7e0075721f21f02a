// Simulation mode's sample files: the five-file cycle of each family, and the
// two-gate windows' samples with the results they stand for.
#include "Emission_Mask_Fixture.h"

#include "views/CCDF_Profiles.h"
#include "views/Sample_Files.h"
#include "platform/Folders.h"

#include <QFileInfo>
#include <QLabel>

#include <string>

namespace {

// One call of Sample_Files::Next: the file loaded last, the family prefix asked for, and the name
// expected back, relative to the program folder.
struct Cycle_Case {
  const char* name;
  // Empty before any sample has been loaded; a leading folder, as in "/any/", plays no part in the
  // choice.
  std::string last;
  std::string family;
  std::string next;
};

// Lets googletest print a failing case by its name rather than as raw bytes.
void PrintTo(const Cycle_Case& c, std::ostream* out) { *out << c.name; }

class Sample_Cycle : public ::testing::TestWithParam<Cycle_Case> {};

// Numbers run from 01 to 05, and 05 wraps to 01. A first call, a number outside that run, or a
// file of another family starts again at 01. Family names compare with case, so "B_EVMConst02" is
// not of "b_EVMConst". The extension keeps the spelling passed in, so ".CSV" stays upper case.
const Cycle_Case Cycle_Cases[] = {
    {"FirstCallStartsAtOne", "", "G_EVMRes", "G_EVMRes01.csv"},
    {"OneToTwo", "/any/G_EVMRes01.csv", "G_EVMRes", "G_EVMRes02.csv"},
    {"FourToFive", "G_EVMRes04.csv", "G_EVMRes", "G_EVMRes05.csv"},
    {"FiveWrapsToOne", "/any/G_EVMRes05.csv", "G_EVMRes", "G_EVMRes01.csv"},
    {"UnknownNumberStartsAtOne", "G_EVMRes07.csv", "G_EVMRes", "G_EVMRes01.csv"},
    {"AnotherFamilysFileStartsAtOne", "G_Flat03.csv", "G_EVMRes", "G_EVMRes01.csv"},
    {"CaseOfTheNameCounts", "B_EVMConst02.csv", "b_EVMConst", "b_EVMConst01.csv"},
    {"ExtensionAsTheLoaderSpellsIt", "B_PP02.CSV", "B_PP", "B_PP03.CSV"},
};

// Each instance takes its case's name, so the names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Families, Sample_Cycle, ::testing::ValuesIn(Cycle_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Sample_Cycle, FollowsTheLastFileOfItsOwnFamily) {
  const Cycle_Case& c = GetParam();
  // Everything from the first dot of the expected name is passed as the extension, e.g. ".CSV" for
  // "B_PP03.CSV".
  const std::string extension = c.next.substr(c.next.find('.'));
  EXPECT_EQ(Sample_Files::Next(c.last, c.family, extension), platform::Program_Folder() + "/" + c.next);
}

// ---- Spectral samples ----

class Spectral_Samples : public Emission_Mask_Fixture {
 protected:
  // Loads a hand-made sample with these points into gate 1's graph.
  void Load_Sample(const std::vector<float>& points) {
    // The header of a spectral plot file: its marker line, the axis ends in Hz (-35 MHz to +35
    // MHz) and the point count, then one "index,value" line per point, each ending in CRLF.
    std::string text = "SPECTRAL_PROFILE_DATA,\r\n-35000000,\r\n35000000,\r\n" + std::to_string(points.size()) + ",\r\n";
    for (std::size_t i = 0; i < points.size(); ++i) text += std::to_string(i) + "," + std::to_string(points[i]) + ",\r\n";
    // Written as the family's 01 file, which the cycle picks after the reset below.
    Write("G_G1SP01.csv", text);
    // A 0.15 wide gate, as in the OfdmGate1 case, so the width check lets the load through.
    Test_Config.Gate1_Start = 0.1f;
    Test_Config.Gate1_Stop = 0.25f;
    // Points the program folder at the temporary folder holding the sample during the load; the
    // earlier value is set again afterwards.
    const QByteArray previous = qgetenv("QUORVEL_PROGRAM_DIR");
    qputenv("QUORVEL_PROGRAM_DIR", dir.path().toUtf8());
    view->Graphs[1].Last_Fake_File.clear();  // the cycle starts again at 01
    view->G1SP_Load_Fake_Data(1, true);
    qputenv("QUORVEL_PROGRAM_DIR", previous);
  }
};

TEST_F(Spectral_Samples, ResultsComeFromTheSixthsOfTheSample) {
  // Twelve points: the sixths are 0-1, 2-3, 4-5 and 6-7 (the reference), 8-9, 10-11.
  std::vector<float> points(12, -50.0f);
  points[1] = -30;   // L2
  points[3] = -20;   // L1
  points[5] = 0;     // reference
  points[6] = -1;    // carrier
  points[9] = -25;   // U1
  points[11] = -35;  // U2
  Load_Sample(points);
  // With the reference at 0, the expected texts equal the raw points whether they are read
  // absolute or relative to it.
  const Spectral_Result_Texts& texts = view->Spectral_Results[0];
  EXPECT_EQ(texts.Segment_Power[3], "-20");
  EXPECT_EQ(texts.Segment_Power[2], "-30");
  EXPECT_EQ(texts.Segment_Power[4], "-25");
  EXPECT_EQ(texts.Segment_Power[5], "-35");
  EXPECT_EQ(texts.Carrier_Suppression, "-1");
  EXPECT_EQ(texts.Occupied_Bandwidth, "16.8");
  EXPECT_EQ(texts.Mask_Result, "PASS");
  EXPECT_TRUE(view->Graphs[1].Trace.Valid);
  EXPECT_TRUE(sim.ui->messages.empty());

  points[0] = 5;  // above the reference, though in no sixth's range
  Load_Sample(points);
  // A single point above the reference is enough to fail the mask.
  EXPECT_EQ(view->Spectral_Results[0].Mask_Result, "FAIL");
}

// One gate graph's sample choice: graph 1 is gate 1 (Graphs[1]) and graph 0 is gate 2 (Graphs[0]).
struct Spectral_Sample_Case {
  const char* name;
  const char* standard;
  const char* rate;
  float gate_width;
  int graph;
  const char* file;  // empty: refused
  // The text expected on that graph's width warning label; it is empty when the sample is taken.
  const char* warning;
};

void PrintTo(const Spectral_Sample_Case& c, std::ostream* out) { *out << c.name; }

class Spectral_Sample_Choice : public Emission_Mask_Fixture,
                               public ::testing::WithParamInterface<Spectral_Sample_Case> {};

const Spectral_Sample_Case Spectral_Sample_Cases[] = {
    {"OfdmGate1", "G", "54", 0.15f, 1, "G_G1SP01.csv", ""},
    {"OfdmGate2", "G", "54", 0.15f, 0, "G_G2SP01.csv", ""},
    {"DsssStandard", "B", "11", 0.15f, 1, "B_G1SP01.csv", ""},
    {"DsssRateOf80211g", "G", "5.5", 0.15f, 0, "B_G2SP01.csv", ""},
    {"NarrowGate1", "G", "54", 0.04f, 1, "", "Gate1 width too small, cannot update."},
    {"NarrowGate2", "G", "54", 0.04f, 0, "", "Gate2 width too small, cannot update."},
};

INSTANTIATE_TEST_SUITE_P(Standards, Spectral_Sample_Choice, ::testing::ValuesIn(Spectral_Sample_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Spectral_Sample_Choice, TheGraphShowsItsFamilysShippedSample) {
  const Spectral_Sample_Case& c = GetParam();
  Test_Config.WLAN_Std_Code = c.standard;
  Test_Config.Data_Rate = c.rate;
  // Both gates get the same edges, so the width under test applies whichever graph loads.
  Test_Config.Gate1_Start = Test_Config.Gate2_Start = 0.1f;
  Test_Config.Gate1_Stop = Test_Config.Gate2_Stop = 0.1f + c.gate_width;
  view->G1SP_Load_Fake_Data(c.graph, true);
  EXPECT_TRUE(sim.ui->messages.empty());
  EXPECT_EQ(view->Warning_Label(Two_Gate_View::Width_Warning_Label(c.graph))->text().toStdString(), c.warning);
  const Gate_Graph_Record& record = view->Graphs[c.graph == 1 ? 1 : 0];
  // Last_Fake_File holds a full path, so only its file name is compared.
  EXPECT_EQ(QFileInfo(QString::fromStdString(record.Last_Fake_File)).fileName().toStdString(), c.file);
  // A trace is valid exactly when a file was chosen.
  EXPECT_EQ(record.Trace.Valid, *c.file != '\0');
  if (*c.file) {
    EXPECT_EQ(record.Trace.Point_Count, 1401);
  }
}

}  // namespace
