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
  const std::uint8_t reasons = stb_ & sre_;
  const bool summary = reasons != 0;
  // A request is raised when a new reason appears (a reply coming up while an event
  // is still summarised counts, IEEE 488.2 11.3.2); once polled it stays quiet until
  // another one does. Without a reason there is no request.
  if ((reasons & ~reasons_) != 0) request_ = true;
  if (!summary) request_ = false;
  summary_ = summary;
  reasons_ = reasons;
}

std::uint8_t Status_Model::Status_Byte() const {
  return stb_ | (summary_ ? Status_Bit::Request_Service : 0);
}

std::uint8_t Status_Model::Poll() {
  const std::uint8_t value = stb_ | (request_ ? Status_Bit::Request_Service : 0);
  request_ = false;
  return value;
}
