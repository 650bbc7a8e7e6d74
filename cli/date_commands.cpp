// koltra date [TEXT...] --from LAYOUT --to LAYOUT, koltra days FROM TO [--30e360]
//
// A date must follow its layout character for character (digits where the layout has
// Y, M or D, the layout's own separators elsewhere) and name a day that exists; the
// library itself accepts day 31 of any month and reads a date of another layout as
// some other day, so the tool checks first. Without a date, or with "-", each line of
// standard input is one date: a file of dates converts in one process.
#include <cctype>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/support.h"

namespace cli {
namespace {

int monthLength(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Refuses a layout without a year, month and day, whose dates could not be checked.
void checkLayout(const std::string &layout, const char *option)
{
    std::string upper;
    for (char ch : layout)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (char needed : {'Y', 'M', 'D'})
        if (upper.find(needed) == std::string::npos)
            throw Failure(kUsage, std::string(option) + " \"" + layout + "\" needs runs of Y, M and D");
}

// True when `text` is a date of `layout` that exists.
bool isValidDate(std::string_view text, std::string_view layout)
{
    if (text.size() != layout.size())
        return false;
    long year = 0, month = 0, day = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(layout[i])));
        const unsigned char t = static_cast<unsigned char>(text[i]);
        long *field = l == 'Y' ? &year : l == 'M' ? &month : l == 'D' ? &day : nullptr;
        if (field) {
            if (!std::isdigit(t))
                return false;
            *field = *field * 10 + (t - '0');
        } else if (static_cast<unsigned char>(l) < 64 && t != static_cast<unsigned char>(layout[i])) {
            return false;  // a separator of the layout
        }
    }
    return month >= 1 && month <= 12 && day >= 1 && day <= monthLength(static_cast<int>(year), static_cast<int>(month));
}

// Calls `each` with every line of standard input (line end removed) and its number.
template <typename Each>
void eachInputLine(Each each)
{
    char *line = nullptr;
    size_t room = 0;
    long number = 0;
    for (ssize_t n; (n = getline(&line, &room, stdin)) >= 0;) {
        ++number;
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = '\0';
        each(std::string_view(line, static_cast<size_t>(n)), number);
    }
    std::free(line);
}

// Converts dates one by one, reporting each bad one and going on; exit 1 if any was bad.
class DateRun {
public:
    void bad(const std::string &where, std::string_view text, const std::string &why)
    {
        std::fprintf(stderr, "koltra: %s\"%.*s\" %s\n", where.c_str(), static_cast<int>(text.size()), text.data(), why.c_str());
        ++bad_;
    }
    void finish(const char *what)
    {
        if (std::fflush(stdout) != 0)
            throw Failure(kFailed, "cannot write standard output");
        if (bad_)
            throw Failure(kFailed, std::to_string(bad_) + (bad_ == 1 ? " date " : " dates ") + what);
    }

private:
    long bad_ = 0;
};

std::string lineOf(long number) { return number ? "standard input, line " + std::to_string(number) + ": " : ""; }

}  // namespace

void addDateCommands(CLI::App &app)
{
    auto *date = app.add_subcommand("date", "Rewrite dates from one layout to another.");
    auto texts = std::make_shared<std::vector<std::string>>();
    auto from = std::make_shared<std::string>("DD.MM.YYYY");
    auto to = std::make_shared<std::string>("YYYY-MM-DD");
    date->add_option("text", *texts, "the dates (none or -: one a line from standard input)");
    date->add_option("--from", *from, "their layout: runs of Y, M and D (default DD.MM.YYYY)");
    date->add_option("--to", *to, "the layout to write (default YYYY-MM-DD)");
    date->callback([=] {
        checkLayout(*from, "--from");
        DateRun run;
        const std::string why = "is not a date of the layout " + *from;
        auto convert = [&](std::string_view text, long number) {
            const std::string t(text);
            if (!isValidDate(t, *from)) {
                run.bad(lineOf(number), text, why);
                if (number)
                    std::fputc('\n', stdout);  // keeps the output's lines beside the input's
                return;
            }
            int32_t day = GETDAYNUMBER(t.c_str(), from->c_str());
            if (day < 1) {
                run.bad(lineOf(number), text, "lies before 1 January 1800, the first day the calendar counts");
                if (number)
                    std::fputc('\n', stdout);
                return;
            }
            HostString s = GETDATESTR(day, to->c_str());
            std::fwrite(HostStringData(s), 1, HostStringLength(s), stdout);
            std::fputc('\n', stdout);
            HostStringFree(s);
        };
        if (texts->empty() || (texts->size() == 1 && texts->front() == "-"))
            eachInputLine(convert);
        else
            for (const std::string &t : *texts)
                convert(t, 0);
        run.finish("not converted");
    });

    auto *days = app.add_subcommand("days", "Count the days from one date to another.");
    auto first = std::make_shared<std::string>();
    auto second = std::make_shared<std::string>();
    auto layout = std::make_shared<std::string>("DD.MM.YYYY");
    auto thirty = std::make_shared<bool>(false);
    days->add_option("from", *first, "the first date (-: one a line from standard input)")->required();
    days->add_option("to", *second, "the second date (-: one a line from standard input)")->required();
    days->add_option("--layout", *layout, "the layout of both dates (default DD.MM.YYYY)");
    days->add_flag("--30e360", *thirty, "count by the European 30/360 rule");
    days->callback([=] {
        checkLayout(*layout, "--layout");
        if (*first == "-" && *second == "-")
            throw Failure(kUsage, "only one of the dates can come from standard input");
        const std::string why = "is not a date of the layout " + *layout;
        for (const std::string *d : {first.get(), second.get()})
            if (*d != "-" && !isValidDate(*d, *layout))
                throw Failure(kFailed, "\"" + *d + "\" " + why);
        DateRun run;
        auto count = [&](std::string_view text, long number) {
            const std::string t(text);
            const std::string &a = *first == "-" ? t : *first, &b = *second == "-" ? t : *second;
            if (number && !isValidDate(t, *layout)) {
                run.bad(lineOf(number), t, why);
                std::fputc('\n', stdout);
                return;
            }
            std::printf("%d\n", GETNUMDAYS(a.c_str(), b.c_str(), layout->c_str(), *thirty ? 1 : 0));
        };
        if (*first == "-" || *second == "-")
            eachInputLine(count);
        else
            count("", 0);
        run.finish("not counted");
    });
}

}  // namespace cli
