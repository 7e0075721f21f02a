#pragma once
// The lines of the "quorvel.wire" logging category while a capture lives, taken
// the way the command log window takes them.

#include <QLoggingCategory>

#include <string>
#include <vector>

class Wire_Log_Capture {
 public:
  struct Line {
    QtMsgType type;
    std::string text;
  };

  // `traffic` switches the category's debug level (commands and replies) on.
  explicit Wire_Log_Capture(bool traffic);
  ~Wire_Log_Capture();
  Wire_Log_Capture(const Wire_Log_Capture&) = delete;
  Wire_Log_Capture& operator=(const Wire_Log_Capture&) = delete;

  std::vector<std::string> Texts(QtMsgType type) const;

  std::vector<Line> lines;

 private:
  QtMessageHandler previous_;
};
