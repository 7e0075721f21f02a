#pragma once
// The loader window over the stand-in library and an in-process instrument on the
// virtual clock, with a scratch folder of firmware files and a private settings store.

#include "loader/KR2270C_Bootload.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class Loader_Test : public ::testing::Test {
 protected:
  Loader_Test();
  ~Loader_Test() override;

  // A file of `size` bytes of a repeatable pattern in the scratch folder; returns its bytes.
  std::string Make_File(const std::string& name, std::size_t size, unsigned seed = 1);
  // Builds the window, recording the exit codes it asks for in `ended_with`.
  KR2270C_Bootload& New_Window();
  // Builds the window, loads it with `arguments` and points it at the scratch folder.
  KR2270C_Bootload& Open(const std::vector<std::string>& arguments = {});

  template <class T>
  T* Control(const char* name) {
    return window->findChild<T*>(name);
  }
  std::string Text(const char* name);

  Sim_Link link;
  QTemporaryDir folder;
  QTemporaryDir store;
  std::unique_ptr<KR2270C_Bootload> window;
  std::vector<int> ended_with;
};
