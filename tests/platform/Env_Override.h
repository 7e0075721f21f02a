/*
 * The constructor records whether the variable was set and its value; the destructor writes that
 * value back or unsets it. Copying is deleted so only one object restores it.
 */
#pragma once
// Sets (or, with nullptr, removes) an environment variable for one scope.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class Env_Override {
 public:
  Env_Override(const char* name, const char* value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) previous_ = qgetenv(name);
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  }
  ~Env_Override() {
    if (previous_)
      qputenv(name_, *previous_);
    else
      qunsetenv(name_);
  }
  Env_Override(const Env_Override&) = delete;
  Env_Override& operator=(const Env_Override&) = delete;

 private:
  // Only the caller's pointer is kept, so the name string must outlive this object.
  const char* name_;
  std::optional<QByteArray> previous_;
};
