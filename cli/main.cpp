// koltra: the libraries' everyday and migration jobs from the command line.
//
// Exit status 0 on success, 1 when the work failed, 2 on a usage error; each failure
// prints one message that names the file or argument at fault.
#include <clocale>
#include <cstdio>

#include "cli/commands.h"
#include "cli/support.h"

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    CLI::App app{"Tables, check digits, dates, ciphers, profile files and listings of the KOLTRA library."};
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
    } catch (const CLI::ParseError &e) {
        app.exit(e);
        return cli::kUsage;
    } catch (const cli::Failure &e) {
        std::fprintf(stderr, "koltra: %s\n", e.what());
        return e.status;
    }
    return cli::kOk;
}
