// What --profile=auto adds to a start: the SHA-1 of the program file, the
// binary search of the table, and the mapping of the entry found.
#include "catalog/catalog.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// The largest program file that fits, bytes of no particular meaning.
std::vector<uint8_t> largest_program()
{
    std::vector<uint8_t> bytes(3584);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
}

void BM_Sha1OfTheLargestProgram(benchmark::State& state)
{
    const std::vector<uint8_t> program = largest_program();
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog_sha1(program));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * program.size()));
}
BENCHMARK(BM_Sha1OfTheLargestProgram);

void BM_FindEveryEntry(benchmark::State& state)
{
    const auto entries = catalog_entries();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog_find(entries[next].sha1));
        next = (next + 1) % entries.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FindEveryEntry);

// The whole start-up work for a file the database knows (Br8kout), less the hashing.
void BM_FindAndMatchAKnownFile(benchmark::State& state)
{
    const CatalogSha1 br8kout = catalog_sha1_from_hex("31fc1c53cc610a9f4b9c5705c5a0f33fc028d123").value();
    for (auto _ : state) {
        const CatalogEntry* entry = catalog_find(br8kout);
        benchmark::DoNotOptimize(catalog_match(*entry));
    }
}
BENCHMARK(BM_FindAndMatchAKnownFile);

// An unknown file: hashing and a search that finds nothing.
void BM_LookUpAnUnknownLargestProgram(benchmark::State& state)
{
    const std::vector<uint8_t> program = largest_program();
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog_find_program(program));
}
BENCHMARK(BM_LookUpAnUnknownLargestProgram);

}  // namespace
