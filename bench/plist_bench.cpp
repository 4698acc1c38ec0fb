// Reading a property list with one large dictionary: 10,000 to 40,000 keys of
// short strings, parsed from text, then every key looked up once. Target:
// linear in the number of keys (ns_per_key about flat from 10,000 to 40,000,
// a few µs a key). A lookup by scanning the entries made 40,000 keys take
// over half a minute.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/files/Plist.h"

namespace {

std::string dictionaryOf(int keys) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (int i = 0; i < keys; ++i)
    xml += "<key>k" + std::to_string(i) + "</key><string>v" + std::to_string(i) + "</string>\n";
  return xml + "</dict>\n</plist>\n";
}

void BM_ParseAndLookUpEveryKey(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const std::string xml = dictionaryOf(keys);
  engine::setLogLevel(engine::LogLevel::Error);
  for (auto _ : state) {
    const engine::PlistValue root = engine::parsePlistText(xml, "bench.plist");
    size_t found = 0;
    for (int i = 0; i < keys; ++i) found += root.has("k" + std::to_string(i));
    benchmark::DoNotOptimize(found);
  }
  state.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(keys) * 1e-9,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseAndLookUpEveryKey)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
