#include "link/Command_Log.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QtGlobal>

#include <algorithm>
#include <atomic>

namespace Command_Log {

Line_Ring::Line_Ring(std::size_t capacity) : capacity_(capacity) {}

void Line_Ring::Append(const QString& line) {
  const std::lock_guard lock(mutex_);
  if (capacity_ == 0) return;
  if (lines_.size() == capacity_) lines_.pop_front();
  lines_.push_back(line);
  ++total_;
}

void Line_Ring::Clear() {
  const std::lock_guard lock(mutex_);
  lines_.clear();
}

Line_Ring::Lines Line_Ring::Since(std::uint64_t seen) const {
  const std::lock_guard lock(mutex_);
  Lines result;
  result.total = total_;
  const std::uint64_t unseen = total_ > seen ? total_ - seen : 0;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(unseen, lines_.size()));
  result.lines.reserve(static_cast<qsizetype>(count));
  for (auto line = lines_.end() - static_cast<std::ptrdiff_t>(count); line != lines_.end(); ++line)
    result.lines.append(*line);
  return result;
}

namespace {

std::atomic<QtMessageHandler> previous_handler{nullptr};

Line_Ring& Ring() {
  static Line_Ring ring(Kept_Lines);
  return ring;
}

// A reply's own line ends would split one message over several shown lines, and
// the window counts and filters by line.
QString One_Line(QString text) { return text.replace('\r', QLatin1String("\\r")).replace('\n', QLatin1String("\\n")); }

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category && qstrcmp(context.category, Category_Name) == 0) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    const QString level = type == QtDebugMsg || type == QtInfoMsg ? QString() : QStringLiteral("warning: ");
    Ring().Append(stamp + QStringLiteral("  ") + level + One_Line(message));
  }
  if (const QtMessageHandler previous = previous_handler.load()) previous(type, context, message);
}

}  // namespace

Line_Ring& Capture() {
  static std::once_flag installed;
  std::call_once(installed, [] { previous_handler.store(qInstallMessageHandler(Handle)); });
  return Ring();
}

namespace {

// Declared as the session declares it: failures on, traffic only where a rule asks.
bool Traffic_On() { return QLoggingCategory(Category_Name, QtWarningMsg).isDebugEnabled(); }

}  // namespace

Traffic_Switch::Traffic_Switch() {
  if (Traffic_On()) return;
  QLoggingCategory::setFilterRules(QStringLiteral("quorvel.wire.debug=true"));
  switched_on_ = true;
}

// Nothing else in the program sets filter rules, so none are lost by clearing
// ours; the user's QT_LOGGING_RULES stay in force whatever is set here.
Traffic_Switch::~Traffic_Switch() {
  if (switched_on_) QLoggingCategory::setFilterRules(QString());
}

}  // namespace Command_Log
