#pragma once
// The real desktop for benchmarks that run the main window, except that a message,
// which would wait for a click, is printed and answered with its default. Header-only:
// only the benchmarks that run the main window link the desktop services.

#include "link/Qt_Ui_Services.h"

#include <cstdio>

namespace bench {

class Answering_Ui : public Qt_Ui_Services {
 public:
  Msg_Answer Message_Box(const std::string& text, const std::string& title, Msg_Buttons buttons,
                         Msg_Icon) override {
    std::printf("the program raised \"%s\": %s\n", title.c_str(), text.c_str());
    return buttons == Msg_Buttons::Yes_No || buttons == Msg_Buttons::Yes_No_Cancel ? Msg_Answer::Yes
                                                                                    : Msg_Answer::Ok;
  }
};

}  // namespace bench
