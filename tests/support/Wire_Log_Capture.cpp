/*
 * Installs a Qt message handler that keeps only lines of the "quorvel.wire" category. They go into
 * the current capture's vector through a file-level pointer, so only one capture can be live at a
 * time. The destructor restores the previous handler and resets the filter rules.
 */
#include "tests/support/Wire_Log_Capture.h"

namespace {

std::vector<Wire_Log_Capture::Line>* captured = nullptr;

// Matching lines are not passed on to the previous handler, so they are not printed while a
// capture is live.
void Capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (captured && context.category && std::string(context.category) == "quorvel.wire")
    captured->push_back({type, message.toStdString()});
}

}  // namespace

Wire_Log_Capture::Wire_Log_Capture(bool traffic) {
  QLoggingCategory::setFilterRules(traffic ? "quorvel.wire.debug=true" : "");
  captured = &lines;
  previous_ = qInstallMessageHandler(Capture);
}

Wire_Log_Capture::~Wire_Log_Capture() {
  qInstallMessageHandler(previous_);
  captured = nullptr;
  QLoggingCategory::setFilterRules("");
}

std::vector<std::string> Wire_Log_Capture::Texts(QtMsgType type) const {
  std::vector<std::string> texts;
  for (const Line& line : lines)
    if (line.type == type) texts.push_back(line.text);
  return texts;
}
