// Text toolkit against the usual C++ idioms, side by side in one run.
//
// SUBSTALL: a 30 000-byte text with 3 000 occurrences of "abc", replaced by a longer
// ("ABCD") and a shorter ("X") text, against a replace-all written with
// std::string::find and append into a reserved result. The longer replacement cannot
// complete inside the 32 767 bytes a String holds (30 000 + 3 000 bytes), so both sides
// stop at the first replacement that would pass that limit; the results are checked to
// be byte-identical before timing.
//
// The export is timed as a program calls it: its argument made into a String, the work,
// the host string of the result; the internal operation works on a copy of the source
// made outside the timing, since it rewrites its text in place.
//
// Fields: a 200-field line (about 1 500 bytes, ';'-separated). PICKWORD of the last
// field, PICKWORDS of all fields, and picking every field one by one as a table reader
// does per line, against splitting the line once into std::string_view and indexing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "host/string.h"
#include "koltra.h"
#include "text/fields.h"
#include "text/search.h"

namespace {

using koltra::String;

// ---- SUBSTALL ----

const std::string &substSource()
{
    static const std::string text = [] {
        std::mt19937 rng(7);
        std::string t;
        t.reserve(30000);
        // 3 000 chunks of 10 bytes: the pattern and 7 letters without 'c', so no more
        // occurrences form, but 'a' and "ab" give the scan false starts.
        const char filler[] = "abdeghkmxyz";
        while (t.size() < 30000) {
            t += "abc";
            for (int i = 0; i < 7; ++i)
                t += filler[rng() % (sizeof filler - 1)];
        }
        return t;
    }();
    return text;
}

// The peer: the usual replace-all, limited to the same maximum length.
std::string replaceAll(std::string_view text, std::string_view pattern, std::string_view replacement)
{
    std::string out;
    out.reserve(text.size() + (replacement.size() > pattern.size() ? text.size() / 4 : 0));
    size_t from = 0;
    size_t grown = text.size();
    for (size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + pattern.size())) {
        if (grown - pattern.size() + replacement.size() > static_cast<size_t>(String::kMaxLength))
            break;
        grown += replacement.size() - pattern.size();
        out.append(text, from, at - from);
        out.append(replacement);
        from = at + pattern.size();
    }
    out.append(text, from);
    return out;
}

void checkSameResult(const char *replacement)
{
    String t = String::fromView(substSource());
    koltra::substAll(String::fromText("abc"), String::fromText(replacement), t);
    if (t.view() != replaceAll(substSource(), "abc", replacement)) {
        std::fprintf(stderr, "substAll and the peer disagree for \"%s\"\n", replacement);
        std::abort();
    }
}

void SubstAll_Internal(benchmark::State &state, const char *replacement)
{
    checkSameResult(replacement);
    const String pattern = String::fromText("abc"), with = String::fromText(replacement);
    const String source = String::fromView(substSource());
    for (auto _ : state) {
        // substAll rewrites its text, so each round needs a fresh copy; the peer reads
        // its source in place, so the copy is left out of the timing.
        state.PauseTiming();
        String t = source.copy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(koltra::substAll(pattern, with, t));
        benchmark::DoNotOptimize(t.data());
    }
}

void SubstAll_Export(benchmark::State &state, const char *replacement)
{
    for (auto _ : state) {
        HostString r = SUBSTALL("abc", replacement, substSource().c_str());
        benchmark::DoNotOptimize(HostStringData(r));
        HostStringFree(r);
    }
}

void SubstAll_StdString(benchmark::State &state, const char *replacement)
{
    const std::string_view text = substSource();
    for (auto _ : state) {
        std::string r = replaceAll(text, "abc", replacement);
        benchmark::DoNotOptimize(r.data());
    }
}

BENCHMARK_CAPTURE(SubstAll_Internal, longer, "ABCD");
BENCHMARK_CAPTURE(SubstAll_Export, longer, "ABCD");
BENCHMARK_CAPTURE(SubstAll_StdString, longer, "ABCD");
BENCHMARK_CAPTURE(SubstAll_Internal, shorter, "X");
BENCHMARK_CAPTURE(SubstAll_Export, shorter, "X");
BENCHMARK_CAPTURE(SubstAll_StdString, shorter, "X");

// ---- Fields ----

std::string fieldLine(int fields)
{
    std::mt19937 rng(11);
    std::string line;
    for (int i = 0; i < fields; ++i) {
        if (i)
            line += ';';
        int n = 3 + static_cast<int>(rng() % 10);
        for (int k = 0; k < n; ++k)
            line += static_cast<char>('a' + rng() % 26);
    }
    return line;
}

const std::string &line200()
{
    static const std::string line = fieldLine(200);
    return line;
}

std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    size_t from = 0;
    for (size_t at = line.find(separator); at != std::string_view::npos; at = line.find(separator, from)) {
        fields.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    fields.push_back(line.substr(from));
    return fields;
}

void LastField_PickField(benchmark::State &state)
{
    const char *line = line200().c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(koltra::pickField(line, 200, ';').data());
}

void LastField_PICKWORD(benchmark::State &state)
{
    const char *line = line200().c_str();
    for (auto _ : state) {
        HostString r = PICKWORD(line, 200, ';');
        benchmark::DoNotOptimize(HostStringData(r));
        HostStringFree(r);
    }
}

void LastField_StringViewSplit(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<std::string_view> fields = split(line200(), ';');
        std::string field(fields[199]);
        benchmark::DoNotOptimize(field.data());
    }
}

void AllFields_PickFields(benchmark::State &state)
{
    const char *line = line200().c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(koltra::pickFields(line, 1, 0, ';').data());
}

void AllFields_PICKWORDS(benchmark::State &state)
{
    const char *line = line200().c_str();
    for (auto _ : state) {
        HostString r = PICKWORDS(line, 1, 0, ';');
        benchmark::DoNotOptimize(HostStringData(r));
        HostStringFree(r);
    }
}

void AllFields_StringViewSplit(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<std::string_view> fields = split(line200(), ';');
        std::string joined;
        joined.reserve(line200().size());
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i)
                joined += ';';
            joined += fields[i];
        }
        benchmark::DoNotOptimize(joined.data());
    }
}

// Every field of a line, one call per field, as the table reader fills a line's cells;
// range(0) is the number of fields.
void EachField_PickQuotedField(benchmark::State &state)
{
    const std::string line = fieldLine(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int k = 1; k <= state.range(0); ++k)
            benchmark::DoNotOptimize(koltra::pickQuotedField(line.c_str(), k, ';').data());
    state.counters["line_bytes"] = static_cast<double>(line.size());
}

void EachField_StringViewSplit(benchmark::State &state)
{
    const std::string line = fieldLine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string_view> fields = split(line, ';');
        for (std::string_view f : fields) {
            String cell = String::fromView(f);
            benchmark::DoNotOptimize(cell.data());
        }
    }
    state.counters["line_bytes"] = static_cast<double>(line.size());
}

BENCHMARK(LastField_PickField);
BENCHMARK(LastField_PICKWORD);
BENCHMARK(LastField_StringViewSplit);
BENCHMARK(AllFields_PickFields);
BENCHMARK(AllFields_PICKWORDS);
BENCHMARK(AllFields_StringViewSplit);
BENCHMARK(EachField_PickQuotedField)->Arg(10)->Arg(50)->Arg(200)->Arg(2000);
BENCHMARK(EachField_StringViewSplit)->Arg(10)->Arg(50)->Arg(200)->Arg(2000);

}  // namespace

int main(int argc, char **argv)
{
    std::vector<bench_support::Ratio> ratios;
    for (const char *r : {"longer", "shorter"}) {
        const std::string peer = std::string("SubstAll_StdString/") + r;
        ratios.push_back({std::string("SubstAll_Internal/") + r, peer, "substAll / std::string replace-all"});
        ratios.push_back({std::string("SubstAll_Export/") + r, peer, "SUBSTALL / std::string replace-all"});
    }
    ratios.push_back({"LastField_PickField", "LastField_StringViewSplit", "field 200 / split and copy it"});
    ratios.push_back({"LastField_PICKWORD", "LastField_StringViewSplit", "PICKWORD field 200 / split and copy it"});
    ratios.push_back({"AllFields_PickFields", "AllFields_StringViewSplit", "fields 1 to end / split and join"});
    ratios.push_back({"AllFields_PICKWORDS", "AllFields_StringViewSplit", "PICKWORDS 1 to end / split and join"});
    for (const char *n : {"10", "50", "200", "2000"})
        ratios.push_back({std::string("EachField_PickQuotedField/") + n, std::string("EachField_StringViewSplit/") + n,
                          std::string("each of ") + n + " fields picked / split once, each copied"});
    return bench_support::runWithRatios(argc, argv, ratios);
}
