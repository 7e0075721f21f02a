// The receiver plots' files, loaded into the sensitivity-search plot and the
// fixed-level history plot, then drawn: a file either plot takes must also paint.

#include "fuzz/Fuzz_Settings_Support.h"
#include "views/PER_Graph.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Ensure_Application();
  const std::string path = Fuzz::Plot_File(data, size);
  for (const auto kind : {PER_Graph::Kind::Search, PER_Graph::Kind::History}) {
    PER_Graph graph(kind);
    graph.resize(400, 300);
    if (graph.Load_CSV(path) == 0) graph.grab();
  }
  return 0;
}
