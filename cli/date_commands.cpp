// koltra date TEXT --from LAYOUT --to LAYOUT, koltra days FROM TO [--30e360]
#include "cli/commands.h"
#include "cli/support.h"

namespace cli {

void addDateCommands(CLI::App &app)
{
    auto *date = app.add_subcommand("date", "Rewrite a date text from one layout to another.");
    auto text = std::make_shared<std::string>();
    auto from = std::make_shared<std::string>("DD.MM.YYYY");
    auto to = std::make_shared<std::string>("YYYY-MM-DD");
    date->add_option("text", *text, "the date text")->required();
    date->add_option("--from", *from, "its layout: runs of Y, M and D (default DD.MM.YYYY)");
    date->add_option("--to", *to, "the layout to write (default YYYY-MM-DD)");
    date->callback([=] {
        // A day count of a date with itself validates its day and month fields.
        int32_t check = GETNUMDAYS(text->c_str(), text->c_str(), from->c_str(), 0);
        if (HostTakeError() != 0 || check != 0)
            throw Failure(kFailed, "\"" + *text + "\" is not a valid date in the layout " + *from);
        int32_t day = GETDAYNUMBER(text->c_str(), from->c_str());
        std::printf("%s\n", take(GETDATESTR(day, to->c_str())).c_str());
    });

    auto *days = app.add_subcommand("days", "Count the days from one date to another.");
    auto first = std::make_shared<std::string>();
    auto second = std::make_shared<std::string>();
    auto layout = std::make_shared<std::string>("DD.MM.YYYY");
    auto thirty = std::make_shared<bool>(false);
    days->add_option("from", *first, "the first date")->required();
    days->add_option("to", *second, "the second date")->required();
    days->add_option("--layout", *layout, "the layout of both dates (default DD.MM.YYYY)");
    days->add_flag("--30e360", *thirty, "count by the European 30/360 rule");
    days->callback([=] {
        int32_t n = GETNUMDAYS(first->c_str(), second->c_str(), layout->c_str(), *thirty ? 1 : 0);
        if (HostTakeError() != 0)
            throw Failure(kFailed, "\"" + *first + "\" or \"" + *second + "\" is not a valid date in the layout " + *layout);
        std::printf("%d\n", n);
    });
}

}  // namespace cli
