// The preferences store's budgets: a committed set and a get, timed one call at a time so that
// the median, the 99th percentile and the worst call can be reported, for both sync levels.
// The game writes in bursts (first-run seeding writes about 300 keys at once) with idle frames
// between them; the "bursts" runs do that, the "nonstop" runs never pause, as a bulk load does.
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using engine::PrefsStore;

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "citydrive-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Keys shaped like a real profile: per-car levels and cosmetics for 39 cars.
std::vector<std::string> ProfileKeys() {
    std::vector<std::string> keys;
    for (const char* prefix : {"CAR SPEED LEVEL", "CAR BRAKE LEVEL", "CAR NITRO LEVEL", "PAINT", "WHEEL", "SMOKE",
                               "CAR STATUS ", "BUYED PAINT", "BUYED WHEEL"})
        for (int car = 0; car < 39; ++car) keys.push_back(prefix + std::to_string(car));
    return keys;
}

void Report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["over_2ms"] = static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
}

template <class Call> double TimeMicros(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_PrefsSet(benchmark::State& state, PrefsStore::Sync sync, int burst) {
    BenchFolder folder;
    auto store = PrefsStore::Open(PrefsStore::FileIn(folder.path), sync).store;
    if (!store) return state.SkipWithError("cannot open the store");
    const auto keys = ProfileKeys();
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int n = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(n) % keys.size()];
        bool ok = false;
        micros.push_back(TimeMicros([&] {
            switch (n % 3) {
            case 0: ok = store->SetInt(key, n); break;
            case 1: ok = store->SetFloat(key, static_cast<float>(n) * 0.5f); break;
            default: ok = store->SetString(key, "UNBOUND " + std::to_string(n)); break;
            }
        }));
        if (!ok) return state.SkipWithError("a set failed");
        if (++n % burst == 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            state.ResumeTiming();
        }
    }
    Report(state, micros);
}
constexpr int kNonstop = 1 << 30;
BENCHMARK_CAPTURE(BM_PrefsSet, full_bursts, PrefsStore::Sync::Full, 300)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrefsSet, normal_bursts, PrefsStore::Sync::Normal, 300)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrefsSet, full_nonstop, PrefsStore::Sync::Full, kNonstop)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrefsSet, normal_nonstop, PrefsStore::Sync::Normal, kNonstop)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_PrefsGet(benchmark::State& state) {
    BenchFolder folder;
    auto store = PrefsStore::Open(PrefsStore::FileIn(folder.path), PrefsStore::Sync::Normal).store;
    if (!store) return state.SkipWithError("cannot open the store");
    const auto keys = ProfileKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t n = 0;
    for (auto _ : state) {
        // Game code builds the key at every use, so the bench does too.
        micros.push_back(TimeMicros([&] {
            const std::string key = "CAR SPEED LEVEL" + std::to_string(n % 39);
            benchmark::DoNotOptimize(store->GetInt(key));
        }));
        ++n;
    }
    Report(state, micros);
}
BENCHMARK(BM_PrefsGet)->Iterations(200000)->Unit(benchmark::kMicrosecond);

} // namespace
