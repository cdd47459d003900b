#pragma once

#include "bench/SpawnedProcess.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** A program started from a benchmark, painted or not: how long its window
    took to be first drawn, or why it was not. The process is stopped when
    this goes. */
struct StartedProgram
{
    std::unique_ptr<SpawnedProcess> process;
    double milliseconds = 0.0;
    std::string failure;

    bool painted() const { return failure.empty(); }
};

/** The starts that failed, by reason, so that a run says beside its figures
    what went wrong and how often. */
class FailedStarts
{
public:
    void add (const std::string& reason) { ++counts[reason]; }
    int total() const;
    std::string describe() const;

private:
    std::map<std::string, int> counts;
};

/** Runs the command (a program and its arguments) and times it to the first
    paint of the window titled `title`, giving it `seconds`. A start that
    fails is recorded and made again, so that one bad start (on a busy
    machine) costs a figure nothing; only a program that fails every time
    gives no figure. */
StartedProgram startPainted (const std::vector<std::string>& command, const std::string& title, const std::vector<std::string>& environment, FailedStarts& failures, int seconds = 20);

/** Each iteration starts the minimal window and then the program, each
    until its titled window is drawn, and counts the program's time; the
    medians of their times and of the iterations' ratios are reported, with
    the failed starts. The first start that gives no figure ends the run with
    its reason. afterEachStart, when given, is called after each start, its
    program stopped by then. */
void timeStartsBeside (benchmark::State& state, const std::vector<std::string>& minimal, const std::vector<std::string>& program, const std::vector<std::string>& environment, int seconds = 20, const std::function<void()>& afterEachStart = {});
