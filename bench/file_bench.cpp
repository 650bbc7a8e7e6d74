// Reading and writing table files, beside the floor and beside other readers:
//  - ITABREAD kind 2 of a separated file of 65 000 lines by 8 columns (Latin-1, 8 % of
//    the cells quoted with the separator inside) against the floor, counting the file's
//    line feeds with read() in 32 KB blocks and memchr (quoted cells stand in columns 2
//    to 8 after the first line, as the table reader's rules want); against fast-cpp-csv-parser
//    (Debian libfccp-dev) reading the same file into rows of std::string; and against
//    Python's csv module reading it into a list of lists (a subprocess timing itself in
//    CPU seconds, round by round);
//  - ITABREAD kind 0 of the first 16 128 lines (all that kind 0 reads), against the
//    floor on that file;
//  - ITABREADFMT of a fixed-column form of the same data against the floor on that file,
//    once with columns of 14 bytes and once with columns of 8 to 40 bytes;
//  - ITABWRITE mode 0 and mode 1 of the table against writing the same bytes with one
//    write() per 32 KB.
// A mode 1 -> kind 1 round trip is checked cell by cell before the timings. The files
// live in a folder under /tmp for the run. fast-cpp-csv-parser is built without its
// reading thread, so that both readers work on one core. Ratios use CPU time.
#include <benchmark/benchmark.h>

#define CSV_IO_NO_THREAD
#include <libfccp/csv.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "koltra.h"

using bench_support::Random;

namespace {

constexpr int kLines = 65000;
constexpr int kColumns = 8;
constexpr int kPlainLines = 16128;
constexpr int kFixedWidth = 14;
// The wide form's columns, several wider than 16 bytes.
constexpr int kWideWidths[kColumns] = {8, 28, 10, 14, 14, 18, 10, 40};

std::string folder;
std::vector<std::array<std::string, kColumns>> cells;  // the data, unquoted

std::string path(const char *name) { return folder + "/" + name; }
std::string dos(const char *name) { return "C:" + path(name); }

std::string word(Random &r)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xE6\xF8\xE5\xC6\xD8\xC5\xE9\xFC";
    std::string w;
    const int n = 2 + r.below(9);
    for (int i = 0; i < n; ++i)
        w += letters[r.below(static_cast<int>(sizeof letters) - 1)];
    return w;
}

void writeFile(const std::string &name, const std::string &bytes)
{
    FILE *f = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void makeFiles()
{
    char pattern[] = "/tmp/koltra_file_bench_XXXXXX";
    folder = mkdtemp(pattern);
    Random r(2026);
    std::string separated, plain, fixed, wide;
    cells.resize(kLines);
    for (int l = 0; l < kLines; ++l) {
        std::string line, fixedLine, wideLine;
        for (int c = 0; c < kColumns; ++c) {
            std::string cell;
            // A quote opening a line opens nothing for the table reader, and the first
            // line's separators count the columns, quoted or not: quoted cells stand in
            // columns 2 to 8 after the first line, 64 in 700 of them (8 % of all cells).
            const bool quoted = l > 0 && c > 0 && r.below(700) < 64;
            const int kind = r.below(100);
            if (quoted)
                cell = word(r) + "," + word(r);
            else if (kind < 22)
                cell = std::to_string(r.below(1000000));
            else
                cell = word(r) + (r.below(3) == 0 ? " " + word(r) : "");
            cells[l][c] = cell;
            line += (c ? "," : "") + (quoted ? "\"" + cell + "\"" : cell);
            std::string padded = cell.substr(0, kFixedWidth);
            padded.resize(kFixedWidth, ' ');
            fixedLine += padded;
            padded = cell.substr(0, kWideWidths[c]);
            padded.resize(kWideWidths[c], ' ');
            wideLine += padded;
        }
        separated += line + "\n";
        fixed += fixedLine + "\n";
        wide += wideLine + "\n";
        if (l < kPlainLines)
            plain += line + "\n";
    }
    writeFile(path("data.csv"), separated);
    writeFile(path("plain.txt"), plain);
    writeFile(path("fixed.txt"), fixed);
    writeFile(path("wide.txt"), wide);
}

std::string fixedTemplate()
{
    std::string t;
    for (int c = 0; c < kColumns; ++c)
        t += std::string(kFixedWidth, static_cast<char>('A' + c));
    return t;
}

std::string wideTemplate()
{
    std::string t;
    for (int c = 0; c < kColumns; ++c)
        t += std::string(kWideWidths[c], static_cast<char>('A' + c));
    return t;
}

// The floor: the file's line feeds, counted from 32 KB reads.
size_t countLineFeeds(const std::string &name)
{
    static char buffer[32768];
    const int fd = open(name.c_str(), O_RDONLY);
    size_t lines = 0;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        for (const char *p = buffer, *end = buffer + n; (p = static_cast<const char *>(std::memchr(p, '\n', end - p)));
             ++p)
            ++lines;
    close(fd);
    return lines;
}

void floorOn(benchmark::State &state, const char *name, size_t expected)
{
    for (auto _ : state)
        if (countLineFeeds(path(name)) != expected)
            state.SkipWithError("wrong line count");
}

void BM_Floor_Separated(benchmark::State &state) { floorOn(state, "data.csv", kLines); }
void BM_Floor_Plain(benchmark::State &state) { floorOn(state, "plain.txt", kPlainLines); }
void BM_Floor_Fixed(benchmark::State &state) { floorOn(state, "fixed.txt", kLines); }
void BM_Floor_FixedWide(benchmark::State &state) { floorOn(state, "wide.txt", kLines); }

void readWith(benchmark::State &state, KoltraTable (*read)(), int expectedLines)
{
    for (auto _ : state) {
        KoltraTable t = read();
        if (static_cast<uint16_t>(ITABGETNUMLINES(t)) != expectedLines)
            state.SkipWithError("wrong line count");
        ITABDELETE(&t);
    }
}

void BM_ITABREAD_Kind2(benchmark::State &state)
{
    readWith(state, [] { return ITABREAD(dos("data.csv").c_str(), 2, ','); }, kLines);
}
void BM_ITABREAD_Kind0(benchmark::State &state)
{
    readWith(state, [] { return ITABREAD(dos("plain.txt").c_str(), 0, 0); }, kPlainLines);
}
void BM_ITABREADFMT(benchmark::State &state)
{
    readWith(state, [] { return ITABREADFMT(dos("fixed.txt").c_str(), fixedTemplate().c_str(), 0x300); }, kLines);
}
void BM_ITABREADFMT_Wide(benchmark::State &state)
{
    readWith(state, [] { return ITABREADFMT(dos("wide.txt").c_str(), wideTemplate().c_str(), 0x300); }, kLines);
}

void BM_FastCppCsvParser(benchmark::State &state)
{
    for (auto _ : state) {
        io::CSVReader<kColumns, io::trim_chars<>, io::double_quote_escape<',', '"'>> in(path("data.csv"));
        in.set_header("1", "2", "3", "4", "5", "6", "7", "8");
        std::vector<std::array<std::string, kColumns>> rows;
        std::array<std::string, kColumns> r;
        while (in.read_row(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]))
            rows.push_back(r);
        if (rows.size() != kLines)
            state.SkipWithError("wrong line count");
    }
}

// The table every write benchmark writes, and the bytes each mode makes.
KoltraTable table = nullptr;
std::string bytesOfMode0, bytesOfMode1;

void makeTable()
{
    table = ITABREAD(dos("data.csv").c_str(), 2, ',');
    bytesOfMode0.clear();
    bytesOfMode1 = std::string("\xCB\x1A", 2);
    size_t widest = 0;
    for (const auto &line : cells)
        for (const std::string &cell : line)
            widest = std::max(widest, cell.size());
    bytesOfMode1 += static_cast<char>(widest & 0xFF);
    bytesOfMode1 += std::string({char(kColumns), 0, char(kLines & 0xFF), char(kLines >> 8), 0, 0});
    for (const auto &line : cells) {
        bytesOfMode0 += line[0] + "\r\n";
        for (const std::string &cell : line)
            bytesOfMode1 += static_cast<char>(cell.size()) + cell;
    }
}

void writeBytes(const std::string &name, const std::string &bytes)
{
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, std::min<size_t>(32000, bytes.size() - done));
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
}

void BM_ITABWRITE_Mode0(benchmark::State &state)
{
    for (auto _ : state)
        if (ITABWRITE(table, dos("out0.txt").c_str(), 0, 0) != 0)
            state.SkipWithError("write failed");
}
void BM_ITABWRITE_Mode1(benchmark::State &state)
{
    for (auto _ : state)
        if (ITABWRITE(table, dos("out1.tab").c_str(), 1, 0) != 0)
            state.SkipWithError("write failed");
}
void BM_WriteFloor_Mode0(benchmark::State &state)
{
    for (auto _ : state)
        writeBytes(path("floor0.txt"), bytesOfMode0);
}
void BM_WriteFloor_Mode1(benchmark::State &state)
{
    for (auto _ : state)
        writeBytes(path("floor1.tab"), bytesOfMode1);
}

// Mode 1 written and read back as kind 1: every cell must be the generated one. Also
// checks that the writer produced exactly the floor's bytes.
bool roundTrip()
{
    if (ITABWRITE(table, dos("round.tab").c_str(), 1, 0) != 0)
        return false;
    KoltraTable back = ITABREAD(dos("round.tab").c_str(), 1, 0);
    bool same = static_cast<uint16_t>(ITABGETNUMLINES(back)) == kLines && ITABGETNUMCOLUMNS(back) == kColumns;
    for (int l = 0; l < kLines && same; ++l)
        for (int c = 0; c < kColumns && same; ++c) {
            HostString s = ITABGET(back, static_cast<int16_t>(l + 1), static_cast<int16_t>(c + 1));
            same = std::string(HostStringData(s), HostStringLength(s)) == cells[l][c];
            if (!same)
                std::printf("line %d column %d: \"%s\" read back, \"%s\" generated\n", l + 1, c + 1,
                            HostStringData(s), cells[l][c].c_str());
            HostStringFree(s);
        }
    ITABDELETE(&back);
    if (ITABWRITE(table, dos("round0.txt").c_str(), 0, 0) != 0)
        return false;
    writeBytes(path("floor1.tab"), bytesOfMode1);
    writeBytes(path("floor0.txt"), bytesOfMode0);
    auto content = [](const std::string &name) {
        std::string s;
        FILE *f = std::fopen(name.c_str(), "rb");
        for (int ch; (ch = std::fgetc(f)) != EOF;)
            s += static_cast<char>(ch);
        std::fclose(f);
        return s;
    };
    if (!same)
        std::printf("round trip: the cells read back differ\n");
    if (content(path("round.tab")) != bytesOfMode1)
        std::printf("round trip: mode 1 bytes differ from the expected ones\n");
    if (content(path("round0.txt")) != bytesOfMode0)
        std::printf("round trip: mode 0 bytes differ from the expected ones\n");
    return same && content(path("round.tab")) == bytesOfMode1 && content(path("round0.txt")) == bytesOfMode0;
}

// Python reading the same file into a list of lists with csv, in a subprocess that
// times each round's CPU seconds (process_time) and checks the shape.
void BM_PythonCsv(benchmark::State &state)
{
    const std::string script = "import csv, sys, time\n"
                               "for _ in range(int(sys.argv[2])):\n"
                               "    t = time.process_time()\n"
                               "    with open(sys.argv[1], encoding=\"latin-1\", newline=\"\") as f:\n"
                               "        rows = list(csv.reader(f))\n"
                               "    seconds = time.process_time() - t\n"
                               "    if len(rows) != " + std::to_string(kLines) + " or any(len(r) != 8 for r in rows):\n"
                               "        sys.exit(\"wrong shape\")\n"
                               "    print(seconds, flush=True)\n";
    bench_support::externalRounds(state, "python3 -c '" + script + "' " + path("data.csv"),
                                  "python3 did not read the file");
}

}  // namespace

BENCHMARK(BM_Floor_Separated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABREAD_Kind2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastCppCsvParser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABREAD_Kind0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_Fixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABREADFMT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_FixedWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABREADFMT_Wide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloor_Mode0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABWRITE_Mode0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloor_Mode1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABWRITE_Mode1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    makeFiles();
    makeTable();
    const bool same = roundTrip();
    std::printf("mode 1 -> kind 1 round trip of %d x %d cells: %s\n", kLines, kColumns,
                same ? "every cell equal, bytes as expected" : "MISMATCH");
    const int status = bench_support::runWithRatios(
        argc, argv,
        {{"BM_ITABREAD_Kind2", "BM_Floor_Separated", "ITABREAD kind 2 / read + memchr counting the lines", 8},
         {"BM_ITABREAD_Kind2", "BM_FastCppCsvParser", "ITABREAD kind 2 / fast-cpp-csv-parser into strings", 0.5},
         {.ours = "BM_ITABREAD_Kind2",
          .peer = "BM_PythonCsv/manual_time",
          .what = "ITABREAD kind 2 / Python's csv into a list of lists, CPU seconds on both sides",
          .goal = 0.125,
          .peerReportedTime = true},
         {"BM_ITABREAD_Kind0", "BM_Floor_Plain", "ITABREAD kind 0 / the floor", 3},
         {"BM_ITABREADFMT", "BM_Floor_Fixed", "ITABREADFMT / the floor", 4},
         {"BM_ITABREADFMT_Wide", "BM_Floor_FixedWide", "ITABREADFMT, columns of 8 to 40 bytes / the floor", 4},
         {"BM_ITABWRITE_Mode0", "BM_WriteFloor_Mode0", "ITABWRITE mode 0 / write() per 32 KB", 4},
         {"BM_ITABWRITE_Mode1", "BM_WriteFloor_Mode1", "ITABWRITE mode 1 / write() per 32 KB", 2.5}});
    ITABDELETE(&table);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return same ? status : 1;
}
