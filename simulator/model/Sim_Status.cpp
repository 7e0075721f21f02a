#include "simulator/model/Sim_Status.h"

std::uint8_t Status_Model::Take_Event_Register() {
  const std::uint8_t value = esr_;
  esr_ = 0;
  return value;
}

void Status_Model::Update(bool message_available, bool device_bit) {
  stb_ = 0;
  if (device_bit || (ins_ & ine_) != 0) stb_ |= Status_Bit::Device_Summary;
  if (message_available) stb_ |= Status_Bit::Message_Available;
  if ((esr_ & ese_) != 0) stb_ |= Status_Bit::Event_Summary;
  const bool summary = (stb_ & sre_) != 0;
  // A request is raised when a new reason appears; once polled it stays quiet until
  // the summary has dropped and come up again. Without a reason there is no request.
  if (summary && !summary_) request_ = true;
  if (!summary) request_ = false;
  summary_ = summary;
}

std::uint8_t Status_Model::Status_Byte() const {
  return stb_ | (summary_ ? Status_Bit::Request_Service : 0);
}

std::uint8_t Status_Model::Poll() {
  const std::uint8_t value = stb_ | (request_ ? Status_Bit::Request_Service : 0);
  request_ = false;
  return value;
}
