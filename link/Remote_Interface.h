#pragma once
// Which path the program uses to reach the instrument. The numbers are those the
// program has always used for the remote paths; anything that stores or shows the
// number relies on them.

enum class Remote_Interface : int {
  Gpib = 0,       // GPIB through NI-488.2
  Visa_Gpib = 1,  // GPIB through VISA
  Sockets = 2,    // LAN through plain sockets: never offered, every operation does nothing
  Visa_Lan = 3,   // LAN through VISA
};

constexpr bool Is_Visa(Remote_Interface kind) {
  return kind == Remote_Interface::Visa_Gpib || kind == Remote_Interface::Visa_Lan;
}
constexpr bool Is_Gpib_Bus(Remote_Interface kind) {
  return kind == Remote_Interface::Gpib || kind == Remote_Interface::Visa_Gpib;
}
