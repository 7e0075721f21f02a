// The capture behind the "Command log" window: what it keeps of the wire category,
// and that the console output the user asked for still comes out.

#include "link/Command_Log.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Command_Log::Line_Ring;

namespace {

// As the instrument session declares it: traffic is off unless a rule switches it on.
const QLoggingCategory& Wire() {
  static QLoggingCategory category(Command_Log::Category_Name, QtWarningMsg);
  return category;
}

QStringList Numbered(int first, int last) {
  QStringList lines;
  for (int n = first; n <= last; ++n) lines << QString::number(n);
  return lines;
}

}  // namespace

TEST(Line_Ring, DropsTheOldestBeyondItsBoundAndHandsOnlyUnseenLines) {
  Line_Ring ring(3);
  for (int n = 1; n <= 5; ++n) ring.Append(QString::number(n));

  const Line_Ring::Lines all = ring.Since(0);
  EXPECT_EQ(all.lines, Numbered(3, 5));
  EXPECT_EQ(all.total, 5u);
  EXPECT_EQ(ring.Since(4).lines, Numbered(5, 5));
  EXPECT_TRUE(ring.Since(5).lines.empty());
  // A reader that fell further behind than the bound gets what is still kept.
  ring.Append("6");
  ring.Append("7");
  EXPECT_EQ(ring.Since(2).lines, Numbered(5, 7));

  ring.Clear();
  EXPECT_TRUE(ring.Since(0).lines.empty());
  ring.Append("8");
  EXPECT_EQ(ring.Since(7).lines, Numbered(8, 8)) << "a cleared ring keeps counting";
}

TEST(Line_Ring, WritersOnOtherThreadsLoseNothingWithinTheBound) {
  Line_Ring ring(4000);
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&ring] {
      for (int n = 0; n < 1000; ++n) ring.Append("x");
    });
  for (std::thread& writer : writers) writer.join();
  const Line_Ring::Lines all = ring.Since(0);
  EXPECT_EQ(all.total, 4000u);
  EXPECT_EQ(all.lines.size(), 4000);
}

namespace {

std::vector<QString> console;
void Console(QtMsgType, const QMessageLogContext&, const QString& message) { console.push_back(message); }

}  // namespace

// One test, because the capture installs itself once per process: the recording
// handler must be in place before it.
TEST(Capture, KeepsTheWireCategoryStampedAndPassesEveryMessageOn) {
  const QtMessageHandler original = qInstallMessageHandler(Console);
  Line_Ring& ring = Command_Log::Capture();
  ring.Clear();
  const std::uint64_t before = ring.Since(0).total;

  {
    const Command_Log::Traffic_Switch traffic;
    qCDebug(Wire) << "TXPWR? 1";
    qCDebug(Wire).noquote() << "MEASCFG 1,RANGE,2\r\n";
  }
  qCDebug(Wire) << "not logged: the window is closed";
  qCWarning(Wire) << "Time-out after 3000 ms";
  QLoggingCategory other("quorvel.other");
  qCWarning(other) << "not wire traffic";
  qInstallMessageHandler(original);

  const Line_Ring::Lines kept = ring.Since(before);
  ASSERT_EQ(kept.lines.size(), 3) << kept.lines.join(" | ").toStdString();
  const QRegularExpression stamp(R"(^\d\d:\d\d:\d\d\.\d\d\d  )");
  for (const QString& line : kept.lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
  EXPECT_TRUE(kept.lines[0].endsWith("  TXPWR? 1"));
  EXPECT_TRUE(kept.lines[1].endsWith("  MEASCFG 1,RANGE,2\\r\\n")) << "one message stays one line";
  EXPECT_TRUE(kept.lines[2].endsWith("  warning: Time-out after 3000 ms"));
  EXPECT_EQ(console.size(), 4u) << "the handler before the capture still sees every message";
}

TEST(Traffic_Switch, LeavesTrafficAsTheUsersRulesHadIt) {
  EXPECT_FALSE(Wire().isDebugEnabled());
  {
    const Command_Log::Traffic_Switch traffic;
    EXPECT_TRUE(Wire().isDebugEnabled());
  }
  EXPECT_FALSE(Wire().isDebugEnabled());
  EXPECT_TRUE(Wire().isWarningEnabled());
}
