#pragma once

#include <cstdlib>

// How many times a benchmark runs what it times. A smoke run
// (TAVRIN_BENCH_SMOKE set, as `scripts/bench.sh --smoke` sets it) runs each
// benchmark once, one turn, one span, so that a benchmark that errors or
// crashes is seen in seconds; its figures mean nothing.
namespace BenchRuns
{
inline bool isSmokeRun()
{
    static const bool smoke = std::getenv ("TAVRIN_BENCH_SMOKE") != nullptr;
    return smoke;
}

/** The count a benchmark asks for, or 1 in a smoke run: iterations, repetitions or turns. */
inline int times (int wanted)
{
    return isSmokeRun() ? 1 : wanted;
}
} // namespace BenchRuns
