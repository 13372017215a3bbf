// The strict reader on a withdrawal products reply of 100 products (target: under 1 ms a parse
// and at most 2x the baseline), beside nlohmann-json parsing the same text into its own tree,
// both sides alternating in one run.
#include "bench/support/StrictParseAlternation.h"
#include "online/reply/Replies.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ProductParse100VsNlohmann(benchmark::State& state)
{
    QuillBench::AlternateStrictParse<Quillborne::AppComponent::Replies::WithdrawProductsRoot>(
        state, "WithdrawProductsRoot, 100 products", QuillBench::ProductsReply(100));
}
BENCHMARK(BM_ProductParse100VsNlohmann);

}  // namespace
