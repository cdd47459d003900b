#include "bench/RunFramework.h"

#include <benchmark/benchmark.h>

// The benchmarks' run, then the end of the framework and of what the
// benchmarks kept in it, before the process's statics go: the framework's
// caches and timer thread are deleted at its end, and the framework's leak
// counts, made as the benchmarks ran, are read as the statics go.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RunFramework::end();
    return 0;
}
