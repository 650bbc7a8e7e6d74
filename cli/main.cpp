// koltra: the libraries' everyday and migration jobs from the command line.
//
// Exit status 0 on success, 1 when the work failed, 2 on a usage error; each failure
// prints one message that names the file or argument at fault.
#include <clocale>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/support.h"

namespace {

// The first option the chosen subcommand does not know, so that a misspelt option is
// named instead of the required one it kept from being seen; empty when all are known.
std::string unknownOption(CLI::App &app, int argc, char **argv)
{
    CLI::App *command = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--")
            break;
        if (!command) {
            if (arg[0] != '-')
                for (CLI::App *sub : app.get_subcommands([](CLI::App *) { return true; }))
                    if (sub->check_name(arg))
                        command = sub;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-' || (std::isdigit(static_cast<unsigned char>(arg[1])) != 0))
            continue;  // a value, "-" (standard input or output) or a negative number
        std::string name = arg.substr(0, arg.find('='));
        if (name.size() > 2 && name[1] != '-')
            name = name.substr(0, 2);  // -oFILE
        if (!command->get_option_no_throw(name) && !app.get_option_no_throw(name))
            return name + (command ? " (koltra " + command->get_name() + " --help lists its options)" : "");
    }
    return {};
}

}  // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    CLI::App app{"Tables, check digits, dates, ciphers, profile files and listings of the KOLTRA library."};
    app.set_version_flag("--version", std::string("koltra ") + KOLTRA_VERSION);
    app.require_subcommand(1);
    cli::addTableCommands(app);
    cli::addCheckCommand(app);
    cli::addDateCommands(app);
    cli::addCipherCommand(app);
    cli::addSystemCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        std::string unknown = unknownOption(app, argc, argv);
        if (!unknown.empty()) {
            std::fprintf(stderr, "koltra: unknown option %s\n", unknown.c_str());
            return cli::kUsage;
        }
        app.exit(e);
        return cli::kUsage;
    } catch (const cli::Failure &e) {
        std::fprintf(stderr, "koltra: %s\n", e.what());
        return e.status;
    }
    return cli::kOk;
}
